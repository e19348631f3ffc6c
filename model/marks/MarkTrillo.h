#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An anchor of a trill line in one measure staff. Record of 28 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkTrillo : public StaffMeasureSymbol {
public:
    ~MarkTrillo() override;

    Bot2T<MarkTrillo, 51, 3> _spanner; // 20: member: trillo (TrilloMarkTrilloRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkTrillo, _spanner);

static_assert(sizeof(MarkTrillo) == 28);
static_assert(offsetof(MarkTrillo, _spanner) == 20);
