#pragma once

#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An anchor of a repeat ending in one measure. Record of 24 bytes, virtual-table words at 0, 12.
// Record only: the class's operations are not built yet.
class MarkEndings : public MeasureSymbol, public DrawPatch {
public:
    ~MarkEndings() override;

    Bot2T<MarkEndings, 44, 3> _spanner; // 16: member: ending (EndingsMarkEndingsRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkEndings, _spanner);

static_assert(sizeof(MarkEndings) == 24);
static_assert(offsetof(MarkEndings, _spanner) == 16);
