#pragma once

#include "model/notes/Claf.h"

class FontSymbol;

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A clef change inside a measure. Record of 38 bytes, virtual-table word at 0.
// Record and constructors only: the class's other operations are not built yet.
class MovingClaf : public Claf {
public:
    MovingClaf() = default;
    MovingClaf(FontSymbol* glyph, uint8_t kind, uint8_t secondByte, int32_t size, int32_t x, int32_t y)
        : Claf(glyph, kind, secondByte, x, y), _size(size) {}
    ~MovingClaf() override;

    int32_t _size; // 34: percent
};

#pragma pack(pop)

static_assert(sizeof(MovingClaf) == 38);
static_assert(offsetof(MovingClaf, _size) == 34);
