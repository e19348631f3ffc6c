#pragma once

#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Document;
class MeasureCrd;
class Note;
class Stem;

#pragma pack(push, 2)

// The measure side of a chord: a measure symbol holding the chord's value
// code, its chords and its stems. It draws the whole chord (heads, ledger
// lines, stem, flags, the grace stroke) in the coordinates of its system,
// reports bounds that cover all of it, and is hit on its heads only.
// Registered as "ChordSymbol", record of 30 bytes, virtual-table words at 0, 12.
class ChordSymbol : public MeasureSymbol, public DrawPatch {
    PERSISTENT_OBJECT(ChordSymbol);

public:
    explicit ChordSymbol(uint8_t valueCode) : _valueCode(valueCode) {}
    explicit ChordSymbol(RestoreTag tag) : MeasureSymbol(tag), DrawPatch(tag) {}
    ~ChordSymbol() override;

    // Measure-symbol operations.
    // The bounds in page units (the union of every stem's heads, ledger lines,
    // stem line, flags and stroke); empty when nothing is drawn.
    virtual void GetBounds(Rect& out, GraphicPort* port);
    // The same without the room the bounds keep beside each stem line for
    // clicks and redraws: what the chord inks on the page.
    Rect GetInkBounds(GraphicPort* port);
    // The heads alone, in page units: what a flag, a dot or a sign after
    // them leaves out; empty when nothing is drawn.
    Rect GetHeadBounds(GraphicPort* port);
    // GetInkBounds and GetHeadBounds at once, each stem laid out once for
    // both (a measure's spacing asks every chord for both).
    struct InkAndHeads {
        Rect ink{0, 0, 0, 0};
        Rect heads{0, 0, 0, 0};
    };
    InkAndHeads GetInkAndHeadBounds(GraphicPort* port);
    // The first stem's stored x, 0 without stems.
    int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate) override;
    int32_t GetX();
    // Draws the chord in system coordinates, with the context already set.
    virtual void DrawInContext(GraphicPort* port, bool printing);
    // Chord symbols are rebuilt, not copied, between documents: null.
    virtual ChordSymbol* CloneToDocument(Document*) { return nullptr; }

    // Drawing operations.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True when the point lies on a head: strictly inside horizontally, edges included vertically.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    // Whether the centre of the note's head (a note of one of its stems) lies
    // in the region; false for a note it does not draw.
    bool HeadInRegion(GraphicPort* port, const Note* note, WRegion* region);

    uint8_t GetValue() const { return _valueCode; }
    void SetValueCode(uint8_t code) { SetField(this, _valueCode, code); }
    // Neither chords nor stems left.
    bool IsEmpty() const { return _chords.IsEmpty() && _stems.IsEmpty(); }
    Stem* FirstStem();

    Top2<3> _chords;                  // 16: owner: chords (ChordSymbolChordRel)
    Top2T<ChordSymbol, 33, 3> _stems; // 20: owner: stems (ChordSymbolStemRel)

private:
    friend struct RecordLayout<ChordSymbol>;

    // System-relative rectangles, translated to page units by the context's system and page.
    Rect ToPage(const Rect& rect) const;
    Rect ContextBounds(GraphicPort* port, bool inkOnly = false);
    Rect HeadUnion(GraphicPort* port);

    uint8_t _reserved24[4]; // 24: zero
    uint8_t _valueCode;     // 28: note-value code
    uint8_t _reserved29;    // 29: zero
};

#pragma pack(pop)

ROLE_MEMBER(ChordSymbol, _stems);

template <> struct RecordLayout<ChordSymbol> {
    static_assert(sizeof(ChordSymbol) == 30);
    static_assert(offsetof(ChordSymbol, _chords) == 16);
    static_assert(offsetof(ChordSymbol, _stems) == 20);
    static_assert(offsetof(ChordSymbol, _reserved24) == 24);
    static_assert(offsetof(ChordSymbol, _valueCode) == 28);
    static_assert(offsetof(ChordSymbol, _reserved29) == 29);
};
