#pragma once

#include "model/notes/StaffMeasureSymbol.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// A drawn time signature of one staff in one measure. Record of 36 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class TimeSignature : public StaffMeasureSymbol {
public:
    ~TimeSignature() override;

    FontSymbol* _glyph; // 20
    int32_t _x;         // 24: ordering key
    int32_t _y;         // 28
    uint8_t _hidden;    // 32
    uint8_t _placement; // 33
    uint8_t _style;     // 34
};

#pragma pack(pop)

static_assert(sizeof(TimeSignature) == 36);
static_assert(offsetof(TimeSignature, _glyph) == 20);
static_assert(offsetof(TimeSignature, _x) == 24);
static_assert(offsetof(TimeSignature, _y) == 28);
static_assert(offsetof(TimeSignature, _hidden) == 32);
static_assert(offsetof(TimeSignature, _placement) == 33);
static_assert(offsetof(TimeSignature, _style) == 34);
