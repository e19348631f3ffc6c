#pragma once

#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class ChordSymbol;
class VoiceSymbolAttribute;

#pragma pack(push, 2)

// A chord of a voice: the voice's element that holds the chord's notes and
// answers for its note value, duration, dots and tuplets; its chord symbol,
// on the measure side, draws it. Registered as "Chord", record of 32 bytes,
// virtual-table word at 0.
class Chords : public VoiceSymbol {
    PERSISTENT_OBJECT(Chords);

public:
    Chords() {}
    explicit Chords(RestoreTag tag) : VoiceSymbol(tag) {}
    ~Chords() override;

    // A new empty chord of the same kind; links are not copied.
    virtual Chords* Clone();
    // Rests place themselves here; a chord has nothing to place.
    virtual void StaffPosition() {}
    // The bounds of its chord symbol, in page units; empty without one.
    virtual Rect GetBounds(GraphicPort* port);
    // What its chord symbol inks, in page units; empty without one.
    Rect GetInkBounds(GraphicPort* port);
    // Its chord symbol's x; 0 without one.
    int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate) override;
    // The value code of its chord symbol; 0 without one.
    virtual uint8_t GetValueCode();
    // base(value) × (2 − 1 / 2^dots) × tuplet factor, thousandths of a whole.
    // An unknown value code (only a damaged file has one) lasts 0.
    virtual double GetDuration();
    // The count of the first attached dot; 0 without one.
    virtual int GetDotCount();
    // 1000 multiplied, for each attached tuplet mark, by the tuplet's written
    // notes over its grouped notes; a tuplet whose numbers are below 1 counts as 1:1.
    virtual double GetTupletFactor();

    // No note left in the chord.
    bool IsEmpty() const { return _notes.IsEmpty(); }
    // The first stem of its chord symbol: the stem line's x (thousandths) and
    // the length. Stops with "s" when the chord symbol has no stem.
    Stem::Placement GetStemPlacement(GraphicPort* port);
    ChordSymbol* GetChordSymbol();

    // The dot count of an attribute of a chord, or -1 when the attribute is
    // not a dot. The dot class installs it when the program starts.
    using DotCountReader = int (*)(VoiceSymbolAttribute* attribute);
    static void SetDotCountReader(DotCountReader reader);
    static DotCountReader GetDotCountReader();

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
