/*
 * Creates voices inside a measure staff and finds the staff of a voice, either directly from its
 * parent link or by searching one measure.
 */
#include "model/structure/MeasureStaffVoiceRel.h"

#include "model/structure/MeasureMeasureStaffRel.h"
#include "store/AssertFailed.h"

Voice* MeasureStaffVoiceRel::NewVoice(MeasureStaff* measureStaff, uint16_t number) {
    auto* voice = new Voice(number);
    Link(measureStaff, voice);
    return voice;
}
// Compares pointers staff by staff. With voices A, B on the first staff and C on the second,
// looking for C visits A, B, C and returns the second staff.
MeasureStaff* MeasureStaffVoiceRel::FindMeasureStaff(Measure* measure, Voice* voice) {
    MeasureMeasureStaffRel::Cursor measureStaves(MeasureMeasureStaffRel::Owner::PartOf(measure));
    while (auto* part = measureStaves.Next()) {
        MeasureStaff* measureStaff = MeasureMeasureStaffRel::Member::ObjectOf(part);
        Cursor voices(Owner::PartOf(measureStaff));
        while (auto* voicePart = voices.Next())
            if (Member::ObjectOf(voicePart) == voice) return measureStaff;
    }
    // Reached when the voice is not in this measure, even if another measure holds it; that counts
    // as a consistency failure, not as a normal result.
    Check(false, "0", "MeasureStaffVoiceRel", 19);
    return nullptr;
}

void MeasureStaffVoiceRel::Link(MeasureStaff* measureStaff, Voice* voice) {
    AggregationRel::Link(measureStaff, voice);
}
// The measure staff is ignored, and the voice is detached but not deleted.
void MeasureStaffVoiceRel::Unlink(MeasureStaff*, Voice* voice) {
    AggregationRel::Unlink(voice);
}
MeasureStaff* MeasureStaffVoiceRel::GetMeasureStaff(Voice* voice) {
    return Parent(voice);
}
