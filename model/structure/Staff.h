#pragma once

#include "model/notes/DrawPatch.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The lines of one staff drawn in one system. Every staff is a SimpleStaff or a
// StaffBot. Record of 38 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Staff : public DrawPatch {
public:
    ~Staff() override;

    Bot2<3> _docStaff;               // 4: member: document staff (DocStaffStaffRel)
    Top2T<Staff, 41, 3> _connStaves; // 12: owner: connection ends (StaffConnStaffRel)
    int32_t _top;                    // 16: top line, relative to the system top
    int32_t _left;                   // 20
    int32_t _right;                  // 24
    int32_t _lineSpace;              // 28
    int16_t _number;                 // 32: position in the system, from 1
    int16_t _lineCount;              // 34
    int16_t _flag;                   // 36: 1 for every staff the program makes
};

#pragma pack(pop)

ROLE_MEMBER(Staff, _connStaves);

static_assert(sizeof(Staff) == 38);
static_assert(offsetof(Staff, _docStaff) == 4);
static_assert(offsetof(Staff, _connStaves) == 12);
static_assert(offsetof(Staff, _top) == 16);
static_assert(offsetof(Staff, _left) == 20);
static_assert(offsetof(Staff, _right) == 24);
static_assert(offsetof(Staff, _lineSpace) == 28);
static_assert(offsetof(Staff, _number) == 32);
static_assert(offsetof(Staff, _lineCount) == 34);
static_assert(offsetof(Staff, _flag) == 36);
