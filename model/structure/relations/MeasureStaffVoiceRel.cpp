/*
 * Links voices to their measure staff and finds that staff either from the voice's own link or by
 * searching a given measure.
 */
#include "model/structure/relations/MeasureStaffVoiceRel.h"

#include "model/structure/iterators/HolderSearch.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "platform/AssertFailed.h"

void MeasureStaffVoiceRel::Link(MeasureStaff* measureStaff, Voice* voice) {
    AggregationRel::Link(measureStaff, voice);
}
void MeasureStaffVoiceRel::Unlink(MeasureStaff*, Voice* voice) {
    AggregationRel::Unlink(voice);
}
Voice* MeasureStaffVoiceRel::NewVoice(MeasureStaff* measureStaff, uint16_t number) {
    auto* voice = new Voice(number);
    Link(measureStaff, voice);
    return voice;
}
MeasureStaff* MeasureStaffVoiceRel::GetMeasureStaff(Voice* voice) {
    return Parent(voice);
}

MeasureStaff* MeasureStaffVoiceRel::FindMeasureStaff(Measure* measure, Voice* voice) {
    // Searches within this measure instead of trusting GetMeasureStaff, so a voice held by another
    // measure's staff fails the check below.
    MeasureStaff* staff = FindHolder<MeasureMeasureStaffRel, MeasureStaffVoiceRel>(measure, voice);
    Check(staff != nullptr, "0", "MeasureStaffVoiceRel", 19);
    return staff;
}
