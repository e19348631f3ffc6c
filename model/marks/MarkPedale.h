#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An anchor of a pedal line in one measure staff. Record of 28 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkPedale : public StaffMeasureSymbol {
public:
    ~MarkPedale() override;

    Bot2T<MarkPedale, 52, 3> _spanner; // 20: member: pedale (PedaleMarkPedaleRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkPedale, _spanner);

static_assert(sizeof(MarkPedale) == 28);
static_assert(offsetof(MarkPedale, _spanner) == 20);
