#include "model/structure/MeasureStaffVoiceRel.h"

void MeasureStaffVoiceRel::Link(MeasureStaff* measureStaff, Voice* voice) {
    SingleAggregationRel::Link(measureStaff, voice);
}
void MeasureStaffVoiceRel::Unlink(MeasureStaff*, Voice* voice) {
    SingleAggregationRel::Unlink(voice);
}
MeasureStaff* MeasureStaffVoiceRel::GetMeasureStaff(Voice* voice) {
    return Parent(voice);
}
