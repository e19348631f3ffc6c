#pragma once

#include "model/notes/BeamSymbol.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/VoiceSymbol.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// A rest: a voice symbol, a beam symbol and a drawable object. Record of 52 bytes, virtual-table words at 0,
// 16, 26. Record only: the class's operations are not built yet.
class Pause : public VoiceSymbol, public BeamSymbol, public DrawPatch {
public:
    ~Pause() override;

    FontSymbol* _glyph;     // 30
    int32_t _xOffset;       // 34
    int32_t _yOffset;       // 38
    int32_t _beamY;         // 42
    uint8_t _hidden;        // 46
    uint8_t _reserved47[5]; // 47: zero
};

#pragma pack(pop)

static_assert(sizeof(Pause) == 52);
static_assert(offsetof(Pause, _glyph) == 30);
static_assert(offsetof(Pause, _xOffset) == 34);
static_assert(offsetof(Pause, _yOffset) == 38);
static_assert(offsetof(Pause, _beamY) == 42);
static_assert(offsetof(Pause, _hidden) == 46);
static_assert(offsetof(Pause, _reserved47) == 47);
