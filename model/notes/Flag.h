#pragma once

#include "model/notes/BeamSymbolAttribute.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// The flag of an unbeamed stem. Record of 24 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Flag : public BeamSymbolAttribute {
public:
    ~Flag() override;

    uint8_t _reserved12[4]; // 12: zero
    FontSymbol* _glyph;     // 16
    int32_t _value20;       // 20: zero
};

#pragma pack(pop)

static_assert(sizeof(Flag) == 24);
static_assert(offsetof(Flag, _reserved12) == 12);
static_assert(offsetof(Flag, _glyph) == 16);
static_assert(offsetof(Flag, _value20) == 20);
