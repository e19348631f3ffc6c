#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An anchor of an octave line in one measure staff. Record of 28 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkOttava : public StaffMeasureSymbol {
public:
    ~MarkOttava() override;

    Bot2T<MarkOttava, 46, 3> _spanner; // 20: member: ottava (OttavaMarkOttavaRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkOttava, _spanner);

static_assert(sizeof(MarkOttava) == 28);
static_assert(offsetof(MarkOttava, _spanner) == 20);
