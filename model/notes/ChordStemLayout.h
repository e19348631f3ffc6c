#pragma once

#include "port/Point.h"
#include "port/Rect.h"

#include <cstdint>
#include <vector>

class Flag;
class GraphicPort;
class Note;
class Staff;
class Stem;

// Where everything of one stem of a chord symbol stands, computed once for
// drawing and for bounds alike, so that the bounds cover exactly what is
// drawn: the heads with their ledger lines, the stem line, the flags and the
// stroke of a slashed grace chord. Positions are system-relative; x values of
// heads, stem and flags are thousandths of the measure's usable width, from
// the measure drawing context (MeasureSymbolContext), which must be set.
class ChordStemLayout {
public:
    struct PlacedNote {
        Note* note;
        Staff* staff;
        Point draw;   // where the head is drawn
        Point attach; // where the stem meets it
    };

    // Notes whose chord is in no voice, or that have no staff, are left out.
    ChordStemLayout(GraphicPort* port, Stem* stem, uint8_t valueCode);

    // Nothing to draw: no note stands on a staff.
    bool IsEmpty() const { return _notes.empty(); }

    void Draw(bool printing);
    // The union of the rectangles of everything Draw paints, hidden objects included.
    Rect Bounds();
    // The same without the room kept beside the stem line: what Draw inks,
    // by which chords are set clear of each other.
    Rect InkBounds();
    // InkBounds, with the heads alone (HeadBounds) in `heads`: the layout
    // measures the heads once for both.
    Rect InkBounds(Rect& heads);
    // The union of the heads alone (what a click hits).
    Rect HeadBounds();
    // The head of one note of the stem; empty for a note left out.
    Rect NoteHeadBounds(const Note* note);

private:
    // Bounds, or InkBounds with `inkOnly`; the heads alone in `heads` when given.
    Rect Extents(bool inkOnly, Rect* heads = nullptr);
    Rect StrokeBounds() const;
    // The two ends of the stroke through the flags, page units.
    void StrokeEnds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    std::vector<Flag*> Flags() const;

    GraphicPort* _port;
    Stem* _stem;
    uint8_t _valueCode;
    int32_t _measureLeft, _measureWidth, _headerWidth;
    std::vector<PlacedNote> _notes;
    // The attachment point the stem line starts from and the staff its free end is measured on.
    const PlacedNote* _stemFrom = nullptr;
    Staff* _endStaff = nullptr;
    // Where the stem line stands (Stem::ComputeOrigin).
    Point _origin{0, 0};
    Point _flagAt{0, 0};
    bool _slash = false;
};
