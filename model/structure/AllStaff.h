#pragma once

#include "store/DoubleAggregation.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Stringa;

#pragma pack(push, 2)

// A staff group: what the staves of one instrument share across all systems,
// its entries (one per system), its text anchors, its name and the distance to
// the staff below. Record of 20 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class AllStaff {
public:
    virtual ~AllStaff();

    Top<3> _staffEntries;              // 4: owner: staff entries (AllMultiStaffRel)
    Top2T<AllStaff, 49, 3> _textMarks; // 8: owner: text anchors (AllStaffMarkTextRel)
    Stringa* _name;                    // 12: owned
    int32_t _lowerDistance;            // 16: page units
};

#pragma pack(pop)

ROLE_MEMBER(AllStaff, _textMarks);

static_assert(sizeof(AllStaff) == 20);
static_assert(offsetof(AllStaff, _staffEntries) == 4);
static_assert(offsetof(AllStaff, _textMarks) == 8);
static_assert(offsetof(AllStaff, _name) == 12);
static_assert(offsetof(AllStaff, _lowerDistance) == 16);
