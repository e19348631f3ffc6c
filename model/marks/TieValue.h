#pragma once

#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MarkValue;
class Measure;
class Note;
class Page;
class Staff;
class Stem;
class System;
class WindowSheet;

// Transient values of the drawing, laid out naturally (outside the packed
// record below).

// What the tie is drawn from: the first note's staff (line space, top),
// the measures of the two notes and their header widths at 100. Changed
// to the last note's staff for the second piece of a broken tie.
struct TieContext {
    Staff* staff = nullptr;
    int32_t lineSpace = 0;
    int32_t staffTop = 0;
    Measure* m1 = nullptr;
    Measure* m2 = nullptr;
    int32_t h1 = 0;
    int32_t h2 = 0;
    static TieContext& Current();
};

// One piece: its rectangle (page units), and the page and system whose frame it is drawn in.
struct TiePiece {
    Rect rect;
    Page* page;
    System* system;
    bool second; // the piece of the last note's measure
};

// What a drawing of a tie shows: the whole curve, or across a system break the
// half leaving the first note for the end of its system, or the half coming
// from after the next system's clef and key to the last note.
enum class TieHalf { kWhole, kLeaving, kReaching };

#pragma pack(push, 2)

// A tie between two notes of the same pitch: a cubic Bézier curve from the
// first note to the last, its two inner points at the same height, a quarter
// and three quarters of the way. It hangs on two tie marks (MarkValue), the
// first on the first note, and computes its whole shape every time from the
// notes (their stems, steps and measures), the tie settings and its stored
// values: end offsets, curvature, thickness and direction. On screen it is
// the curve; printed, the crescent between the curve and a second one that
// is the thickness lower at the middle. A tie inside one system has one
// piece; across a system break, one piece in the system of each note.
// Registered as "TieValue", record of 50 bytes, virtual-table word at 0.
class TieValue {
    PERSISTENT_OBJECT(TieValue);

public:
    static constexpr uint8_t kAutomatic = 0;
    static constexpr uint8_t kAbove = 1;
    static constexpr uint8_t kBelow = 2;

    using Context = TieContext;

    using Piece = TiePiece;

    TieValue(int32_t startX, int32_t startHeight, int32_t curveX, int32_t curvature, int32_t endX,
             int32_t endHeight, int32_t thickness, uint8_t direction);
    explicit TieValue(RestoreTag) {}
    // Removes the handle the current window shows for it, then releases the
    // relation header; the marks are deleted by the caller before.
    virtual ~TieValue();

    // A new tie with the same values, no marks.
    TieValue* Clone() const;
    TieValue* CloneToDocument() const { return Clone(); }

    Point GetStart() const { return Point{_startX, _startHeight}; }
    void SetStart(int32_t x, int32_t height);
    // The curve x value and the curvature: what the tie's handle edits.
    Point GetOffset() const { return Point{_curveX, _curvature}; }
    void SetOffset(int32_t curveX, int32_t curvature);
    Point GetEnd() const { return Point{_endX, _endHeight}; }
    void SetEnd(int32_t x, int32_t height);
    uint8_t GetDirection() const { return _direction; }
    int32_t GetThickness() const { return _thickness; }
    // The stored extent, system-relative page units.
    int32_t GetTop() const { return _top; }
    int32_t GetBottom() const { return _bottom; }
    bool IsBelow() const { return _curvature >= 1; }

    // The marks and what they lead to; null when missing. FirstMark stops the
    // program with "mrk" when the tie has none.
    MarkValue* FirstMark();
    MarkValue* LastMark();
    Note* FirstNote();
    Note* LastNote();
    Stem* FirstStem();
    Stem* LastStem();
    Staff* FirstStaff();
    Staff* LastStaff();
    // The measures of the first and last note, null when a link is missing.
    Measure* StartMeasure();
    Measure* EndMeasure();

    // The number of notes of the first stem carrying a tie mark whose tie ends on a note of the last stem.
    static int32_t CountChordTieValues(Stem* first, Stem* last);
    // Spreads the ties between two chords: the first half of the tied notes
    // (stem order, untied notes not counted) bend above, the others below,
    // each with the magnitude of `curvature`.
    static void SpreadChordTies(Stem* first, Stem* last, int32_t curvature);

    // The end heights from the notes' steps, thousandths of the line space
    // below the first note's staff's top line; false for a staff whose line
    // space cannot be divided by.
    bool EndHeights(int32_t& start, int32_t& end);
    // The side: the ends moved by the vertical offset and the height of the
    // inner points, thousandths of the line space.
    void Bend(int32_t& y0, int32_t& y3, int32_t& inner);

    void ComputeVerticalExtent(GraphicPort* port);
    // The curve, or the half of it, in the frame of a system (the origin set by the caller).
    void DrawShape(GraphicPort* port, Page* page, bool printing, TieHalf half = TieHalf::kWhole);
    // The piece of the measures from s to e of one system.
    Rect MakePiece(GraphicPort* port, Measure* s, Measure* e);
    void LayoutOnPage(GraphicPort* port, Page* page);
    void DrawPiece(GraphicPort* port, Page* page, const Rect& piece, System* system, bool printing,
                   TieHalf half = TieHalf::kWhole);
    static void ClearPieces();
    // The pieces of the tie laid out last.
    static const std::vector<Piece>& Pieces();
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet);
    void Draw(GraphicPort* port, Page* page, bool printing);

    Top2T<TieValue, 36, 3> _marks; // 4: owner: marks (TieValueMarkValueRel)

private:
    friend struct RecordLayout<TieValue>;

    // Sets the context staff and its line space and top.
    static void UseStaff(Staff* staff);
    // Stores the heights when the tie lies in the current pool.
    void StoreHeights(int32_t start, int32_t end);

    uint8_t _reserved8[4]; // 8
    int32_t _top;          // 12
    int32_t _bottom;       // 16
    int32_t _startX;       // 20
    int32_t _startHeight;  // 24
    int32_t _curveX;       // 28
    int32_t _curvature;    // 32
    int32_t _endX;         // 36
    int32_t _endHeight;    // 40
    int32_t _thickness;    // 44
    uint8_t _direction;    // 48: 0 automatic, 1 above, 2 below
    uint8_t _reserved49;   // 49
};

#pragma pack(pop)

ROLE_MEMBER(TieValue, _marks);

// Sets the tie context from the tie; false when a note, stem or measure is
// missing or the staff or a measure leaves nothing to draw in.
bool SetTieContext(GraphicPort* port, TieValue* tie);

template <> struct RecordLayout<TieValue> {
    static_assert(sizeof(TieValue) == 50);
    static_assert(offsetof(TieValue, _marks) == 4);
    static_assert(offsetof(TieValue, _reserved8) == 8);
    static_assert(offsetof(TieValue, _top) == 12);
    static_assert(offsetof(TieValue, _bottom) == 16);
    static_assert(offsetof(TieValue, _startX) == 20);
    static_assert(offsetof(TieValue, _startHeight) == 24);
    static_assert(offsetof(TieValue, _curveX) == 28);
    static_assert(offsetof(TieValue, _curvature) == 32);
    static_assert(offsetof(TieValue, _endX) == 36);
    static_assert(offsetof(TieValue, _endHeight) == 40);
    static_assert(offsetof(TieValue, _thickness) == 44);
    static_assert(offsetof(TieValue, _direction) == 48);
    static_assert(offsetof(TieValue, _reserved49) == 49);
};
