#include "model/structure/MeasureStaffVoiceRel.h"

void MeasureStaffVoiceRel::Link(MeasureStaff* measureStaff, Voice* voice) {
    AggregationRel::Link(measureStaff, voice);
}
void MeasureStaffVoiceRel::Unlink(MeasureStaff*, Voice* voice) {
    AggregationRel::Unlink(voice);
}
MeasureStaff* MeasureStaffVoiceRel::GetMeasureStaff(Voice* voice) {
    return Parent(voice);
}
