#pragma once

#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Staff;

#pragma pack(push, 2)

// One cell of the measure/staff grid: the part of a document staff inside one
// measure, with its staff symbols and voices and the staff of the measure's
// system that draws it. It lives in two relations at once, its measure's
// (MeasureMeasureStaffRel) and its document staff's (DocMeasureStaffRel),
// which DocMeasureStaffRel::NewMeasureStaff creates it into. Record of 38
// bytes, virtual-table word at 0.
class MeasureStaff {
    PERSISTENT_OBJECT(MeasureStaff);

public:
    // Drawn on `staff`; everything else zero. Unlinked.
    explicit MeasureStaff(Staff* staff);
    explicit MeasureStaff(RestoreTag) {}
    // Unlinked from both relations before.
    virtual ~MeasureStaff();

    Staff* GetStaff() const { return _staff; }
    void SetStaff(Staff* staff) { SetField(this, _staff, staff); }
    // After the staves of the measure's system changed: the staff of that system
    // that belongs to this cell's document staff becomes the stored one ("staff"
    // stops the program when the system has none).
    void UpdateStaff();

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
