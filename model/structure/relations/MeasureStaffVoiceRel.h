#pragma once

#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/AggregationRel.h"

// The voices of a measure staff. A single aggregation of kind 3; every link
// write passes the undo barrier. Creating a voice (NewVoice) comes with the
// voice's own construction.
class MeasureStaffVoiceRel
    : private SingleAggregationRel<MeasureStaff,
                                   RoleAt<MeasureStaff, Top2<3>, offsetof(MeasureStaff, _voices)>, Voice,
                                   RoleAt<Voice, Bot2<3>, offsetof(Voice, _measureStaff)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    // A new voice of that number, the measure staff's last.
    static Voice* NewVoice(MeasureStaff* measureStaff, uint16_t number);

    static void Link(MeasureStaff* measureStaff, Voice* voice);
    // The measureStaff is not used.
    static void Unlink(MeasureStaff*, Voice* voice);
    // The measureStaff of the voice, null when it is unlinked.
    static MeasureStaff* GetMeasureStaff(Voice* voice);

    // The measure staff of the measure that holds the voice; fails with "0"
    // when none does.
    static MeasureStaff* FindMeasureStaff(Measure* measure, Voice* voice);
};
