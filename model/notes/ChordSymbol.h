#pragma once

#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The measure side of a chord: owner of its chords and stems. Record of 30 bytes, virtual-table words at
// 0, 12. Record only: the class's operations are not built yet.
class ChordSymbol : public MeasureSymbol, public DrawPatch {
public:
    ~ChordSymbol() override;

    Top2<3> _chords;                  // 16: owner: chords (ChordSymbolChordRel)
    Top2T<ChordSymbol, 33, 3> _stems; // 20: owner: stems (ChordSymbolStemRel)
    uint8_t _reserved24[4];           // 24: zero
    uint8_t _valueCode;               // 28: note-value code
    uint8_t _reserved29;              // 29: zero
};

#pragma pack(pop)

ROLE_MEMBER(ChordSymbol, _stems);

static_assert(sizeof(ChordSymbol) == 30);
static_assert(offsetof(ChordSymbol, _chords) == 16);
static_assert(offsetof(ChordSymbol, _stems) == 20);
static_assert(offsetof(ChordSymbol, _reserved24) == 24);
static_assert(offsetof(ChordSymbol, _valueCode) == 28);
static_assert(offsetof(ChordSymbol, _reserved29) == 29);
