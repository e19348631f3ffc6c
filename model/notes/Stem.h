#pragma once

#include "model/notes/BeamSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A stem of a chord symbol, owner of the notes hung on it. Record of 44 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Stem : public BeamSymbol {
public:
    ~Stem() override;

    Bot2<3> _chordSymbol;   // 10: member: chord symbol (ChordSymbolStemRel)
    Top2<3> _notes;         // 18: owner: notes (StemNoteRel)
    uint8_t _code;          // 22: direction code 0..3
    uint8_t _reserved23;    // 23: zero
    int32_t _slope;         // 24: 0x7fffffff unset
    int32_t _x;             // 28: thousandths of the usable width
    int32_t _length;        // 32: hundredths of the line space
    uint8_t _reserved36[8]; // 36: zero
};

#pragma pack(pop)

static_assert(sizeof(Stem) == 44);
static_assert(offsetof(Stem, _chordSymbol) == 10);
static_assert(offsetof(Stem, _notes) == 18);
static_assert(offsetof(Stem, _code) == 22);
static_assert(offsetof(Stem, _reserved23) == 23);
static_assert(offsetof(Stem, _slope) == 24);
static_assert(offsetof(Stem, _x) == 28);
static_assert(offsetof(Stem, _length) == 32);
static_assert(offsetof(Stem, _reserved36) == 36);
