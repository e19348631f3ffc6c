#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The base of the symbols attached to a measure. Record of 12 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MeasureSymbol {
public:
    virtual ~MeasureSymbol();

    Bot2T<MeasureSymbol, 31, 3> _measure; // 4: member: measure (MeasureMeasureSymbolRel)
};

#pragma pack(pop)

ROLE_MEMBER(MeasureSymbol, _measure);

static_assert(sizeof(MeasureSymbol) == 12);
static_assert(offsetof(MeasureSymbol, _measure) == 4);
