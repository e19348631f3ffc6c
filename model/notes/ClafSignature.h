#pragma once

#include "model/notes/StaffMeasureSymbol.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// A key signature. Record of 34 bytes, virtual-table word at 0.
// Record and constructors only: the class's other operations are not built yet.
class ClafSignature : public StaffMeasureSymbol {
public:
    ClafSignature() = default;
    ClafSignature(FontSymbol* glyph, int32_t x, int32_t y, int8_t key, uint8_t mode)
        : _glyph(glyph), _x(x), _y(y), _key(key), _mode(mode) {}
    ~ClafSignature() override;

    FontSymbol* _glyph; // 20
    int32_t _x;         // 24: ordering key
    int32_t _y;         // 28
    int8_t _key;        // 32: sharps > 0, flats < 0
    uint8_t _mode;      // 33: 0 major, 1 minor
};

#pragma pack(pop)

static_assert(sizeof(ClafSignature) == 34);
static_assert(offsetof(ClafSignature, _glyph) == 20);
static_assert(offsetof(ClafSignature, _x) == 24);
static_assert(offsetof(ClafSignature, _y) == 28);
static_assert(offsetof(ClafSignature, _key) == 32);
static_assert(offsetof(ClafSignature, _mode) == 33);
