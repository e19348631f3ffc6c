#pragma once

#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"

#include <cstddef>
#include <cstdint>

class Stringa;

#pragma pack(push, 2)

// A repeat instruction written over a measure. Record of 32 bytes, virtual-table words at 0, 12.
// Record only: the class's operations are not built yet.
class Coda : public MeasureSymbol, public DrawPatch {
public:
    ~Coda() override;

    uint8_t _reserved16[4]; // 16
    Stringa* _text;         // 20: owned
    int32_t _x;             // 24
    int32_t _y;             // 28
};

#pragma pack(pop)

static_assert(sizeof(Coda) == 32);
static_assert(offsetof(Coda, _reserved16) == 16);
static_assert(offsetof(Coda, _text) == 20);
static_assert(offsetof(Coda, _x) == 24);
static_assert(offsetof(Coda, _y) == 28);
