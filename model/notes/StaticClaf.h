#pragma once

#include "model/notes/Claf.h"

class FontSymbol;

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The clef at the start of a staff line. Record of 34 bytes, virtual-table word at 0.
// Record and constructors only: the class's other operations are not built yet.
class StaticClaf : public Claf {
public:
    StaticClaf() = default;
    StaticClaf(FontSymbol* glyph, uint8_t kind, uint8_t secondByte, int32_t x, int32_t y)
        : Claf(glyph, kind, secondByte, x, y) {}
    ~StaticClaf() override;
};

#pragma pack(pop)

static_assert(sizeof(StaticClaf) == 34);
