#pragma once

#include "model/notes/VoiceSymbol.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A chord of a voice: member of its chord symbol, owner of its notes. Registered as "Chord". Record of 32
// bytes, virtual-table word at 0. Record only: the class's operations are not built yet.
class Chords : public VoiceSymbol {
public:
    ~Chords() override;

    uint8_t _dummy[4];           // 16: the Dummy part; zero
    Bot2<3> _chordSymbol;        // 20: member: chord symbol (ChordSymbolChordRel)
    Top2T<Chords, 40, 3> _notes; // 28: owner: notes (ChordNoteRel)
};

#pragma pack(pop)

ROLE_MEMBER(Chords, _notes);

static_assert(sizeof(Chords) == 32);
static_assert(offsetof(Chords, _dummy) == 16);
static_assert(offsetof(Chords, _chordSymbol) == 20);
static_assert(offsetof(Chords, _notes) == 28);
