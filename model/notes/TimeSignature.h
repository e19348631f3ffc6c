#pragma once

#include "model/notes/StaffMeasureSymbol.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// A drawn time signature of one staff in one measure. Record of 36 bytes, virtual-table word at 0.
// Record and constructors only: the class's other operations are not built yet.
class TimeSignature : public StaffMeasureSymbol {
public:
    TimeSignature() = default;
    TimeSignature(FontSymbol* glyph, int32_t x, int32_t y, uint8_t hidden, uint8_t placement, uint8_t style)
        : _glyph(glyph), _x(x), _y(y), _hidden(hidden), _placement(placement), _style(style) {}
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
