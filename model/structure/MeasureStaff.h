#pragma once

#include "store/DoubleAggregation.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Staff;

#pragma pack(push, 2)

// One cell of the measure/staff grid: the part of a document staff inside one
// measure, with its staff symbols and voices and the staff that draws it. Record of 38 bytes, virtual-table
// word at 0. Record only: the class's operations are not built yet.
class MeasureStaff {
public:
    virtual ~MeasureStaff();

    Top2<3> _staffSymbols;               // 4: owner: staff-measure symbols (MeasureStaffMeasStaffSymRel)
    Top2<3> _voices;                     // 8: owner: voices (MeasureStaffVoiceRel)
    Bot2<3> _measure;                    // 12: member: measure (MeasureMeasureStaffRel)
    BotT<MeasureStaff, 16, 3> _docStaff; // 20: member: document staff (DocMeasureStaffRel)
    int16_t _value32;                    // 32: zero after construction
    Staff* _staff;                       // 34: the staff of the measure's system that draws this cell
};

#pragma pack(pop)

ROLE_MEMBER(MeasureStaff, _docStaff);

static_assert(sizeof(MeasureStaff) == 38);
static_assert(offsetof(MeasureStaff, _staffSymbols) == 4);
static_assert(offsetof(MeasureStaff, _voices) == 8);
static_assert(offsetof(MeasureStaff, _measure) == 12);
static_assert(offsetof(MeasureStaff, _docStaff) == 20);
static_assert(offsetof(MeasureStaff, _value32) == 32);
static_assert(offsetof(MeasureStaff, _staff) == 34);
