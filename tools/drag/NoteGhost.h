#pragma once

#include "model/notes/DrawPatch.h"

#include <cstdint>

class ChordSymbol;
class Note;
class Stem;

// The outline of a dragged note head on the staff step the pointer is over:
// the note's own head glyph at its own x, moved to the ghost's step, with the
// ledger lines that step needs. It is one of the objects of the window
// sheet's drag while the note is dragged up or down; it is never filed in the
// sheet, so it cannot be hit or selected. At most one exists at a time.
class NoteGhost : public DrawPatch {
public:
    NoteGhost(Note* note, Stem* stem, ChordSymbol* chordSymbol);
    ~NoteGhost() override;
    NoteGhost(const NoteGhost&) = delete;
    NoteGhost& operator=(const NoteGhost&) = delete;

    // The ghost in existence, null when none.
    static NoteGhost* Current() { return _current; }

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    int16_t GetStep() const { return _step; }
    void SetStep(int16_t step) { _step = step; }

private:
    // The page rectangle of the head and its ledger lines at the ghost's step.
    Rect Bounds(GraphicPort* port);

    Note* _note;
    Stem* _stem;
    ChordSymbol* _chordSymbol;
    int16_t _step;

    static inline NoteGhost* _current = nullptr;
};
