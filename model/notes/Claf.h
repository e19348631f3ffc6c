#pragma once

#include "model/notes/StaffMeasureSymbol.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// A clef: the staff-start clef or a clef change. Record of 34 bytes, virtual-table word at 0.
// Record and constructors only: the class's other operations are not built yet.
class Claf : public StaffMeasureSymbol {
public:
    Claf() = default;
    // The glyph and the stored values, as the clef kinds construct it.
    Claf(FontSymbol* glyph, uint8_t kind, uint8_t secondByte, int32_t x, int32_t y)
        : _glyph(glyph), _x(x), _y(y), _kind(kind), _secondByte(secondByte) {}
    ~Claf() override;

    FontSymbol* _glyph;  // 20
    int32_t _x;          // 24
    int32_t _y;          // 28: hundredths of the line space
    uint8_t _kind;       // 32: clef kind code
    uint8_t _secondByte; // 33
};

#pragma pack(pop)

static_assert(sizeof(Claf) == 34);
static_assert(offsetof(Claf, _glyph) == 20);
static_assert(offsetof(Claf, _x) == 24);
static_assert(offsetof(Claf, _y) == 28);
static_assert(offsetof(Claf, _kind) == 32);
static_assert(offsetof(Claf, _secondByte) == 33);
