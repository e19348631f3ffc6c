#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class MeasureStaff;

#pragma pack(push, 2)

// An anchor of a hairpin in one measure staff. Record of 32 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkHairpin : public StaffMeasureSymbol {
public:
    ~MarkHairpin() override;

    Bot2T<MarkHairpin, 45, 3> _spanner; // 20: member: hairpin (HairpinMarkHairpinRel)
    MeasureStaff* _savedMeasureStaff;   // 28: kept between a cut and its paste
};

#pragma pack(pop)

ROLE_MEMBER(MarkHairpin, _spanner);

static_assert(sizeof(MarkHairpin) == 32);
static_assert(offsetof(MarkHairpin, _spanner) == 20);
static_assert(offsetof(MarkHairpin, _savedMeasureStaff) == 28);
