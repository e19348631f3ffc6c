#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class MeasureStaff;

#pragma pack(push, 2)

// An anchor of a slur in one measure staff. Record of 32 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkSlur : public StaffMeasureSymbol {
public:
    ~MarkSlur() override;

    Bot2T<MarkSlur, 47, 3> _spanner;  // 20: member: slur (SlurMarkSlurRel)
    MeasureStaff* _savedMeasureStaff; // 28: kept for the clipboard
};

#pragma pack(pop)

ROLE_MEMBER(MarkSlur, _spanner);

static_assert(sizeof(MarkSlur) == 32);
static_assert(offsetof(MarkSlur, _spanner) == 20);
static_assert(offsetof(MarkSlur, _savedMeasureStaff) == 28);
