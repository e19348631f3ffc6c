#pragma once

#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentCreator.h"

#include <cstdint>
#include <vector>

class Document;
class Measure;
class MeasureCrd;
class Page;
class SpannerSegments;
class Staff;
class System;
class WindowSheet;
class WRegion;

#pragma pack(push, 2)

// The frame of the spanning symbols (hairpins, repeat endings, octave, pedal,
// trill lines, slurs): a symbol that runs across measures and continues over
// system and page breaks. It is tied to the score by anchors, one in every
// measure it covers, in score order, which are what the window sheet holds;
// each anchor hands drawing, bounds and hit tests on to the symbol here.
//
// Its two end points are stored per class: x in thousandths of the usable
// width of the end anchor's measure (counted from the end of the header), y in
// thousandths of the line space below the staff's top line. The x of measures
// and systems is one running coordinate along which all systems lie end to
// end; drawing in a system's frame puts the port origin at (system left - page
// left margin, - system top).
//
// On a page the symbol is cut into one piece per system it crosses: the
// figure is drawn whole in each system's frame and clipped to that system's
// piece, so a figure cut by a system break continues on the next system where
// it left off. The pieces go into the program-wide list of the class
// (SpannerSegments), rebuilt by every layout, never cached.
//
// Its part of a record is the virtual-table word; a class keeps its relation
// header at 4 and its own fields after it.
class Spanner {
public:
    virtual ~Spanner();

    // The measures where the symbol's walk starts and ends: those of its
    // first and last anchor. The layout does nothing when either is null.
    virtual Measure* StartMeasure() = 0;
    virtual Measure* EndMeasure() = 0;
    // The stored points as positions relative to the left and top of their
    // anchors' systems.
    virtual Point StartPoint(GraphicPort* port) = 0;
    virtual Point EndPoint(GraphicPort* port) = 0;
    // Draws the whole figure in the frame of the system (sets and resets the origin).
    virtual void DrawShape(GraphicPort* port, Document* document, Page* page, System* system) = 0;
    // The figure as printed or on screen: DrawShape, unless a class draws
    // differently on paper (a slur's filled crescent).
    virtual void DrawFigure(GraphicPort* port, Document* document, Page* page, System* system, bool printing);
    // The piece of a run of measures of one system, from `start` to `end`
    // (page units): by default from the start point less 100 when the run
    // starts at the first anchor's measure, else after the clef and key of its
    // first measure (GoingOnStart), to the end point plus 100 when it ends at the last anchor's
    // measure, else the right edge of its last measure; vertically the class's
    // extent (PieceExtent).
    virtual Rect MakePiece(GraphicPort* port, const MeasureCrd& start, const MeasureCrd& end);
    // The vertical extent of what the figure draws, relative to the system's
    // top, top above bottom: what the rule keeping a line clear of the ink
    // around it (MarkRoom) reads. By default the piece's extent (PieceExtent);
    // false when the symbol cannot be placed.
    virtual bool InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom);
    // The class's program-wide piece list.
    virtual SpannerSegments& Pieces() = 0;
    // The anchors, first to last, as the window sheet holds them.
    virtual void GetAnchors(std::vector<DrawPatch*>& anchors) = 0;

    // Empties the class list and fills it with this symbol's pieces on the
    // page, one per system, in order. The walk stops at the last anchor's
    // measure, at the end of the page and at the end of the document, so a
    // symbol that does not reach the page leaves the list empty.
    void LayoutOnPage(GraphicPort* port, Page* page);
    void ClearPieces();
    // DrawFigure in the system's frame, clipped to the piece within the port's current clip.
    void DrawPiece(GraphicPort* port, Document* document, Page* page, const Rect& piece, System* system,
                   bool printing = false);
    // Draws every piece on the page, the n-th in the frame of the n-th system
    // of the page that the symbol reaches.
    void Draw(GraphicPort* port, Page* page, bool printing = false);
    // Appends a copy of every piece on the page.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet);
    // Lays out on the page; true when the point lies strictly inside a piece.
    bool HitPieces(GraphicPort* port, Page* page, int32_t h, int32_t v);
    // Lays out on the page; true when a piece meets the region.
    bool PiecesMeetRegion(GraphicPort* port, Page* page, WRegion* region);
    // The bounds rule of an anchor: when no anchor of this symbol is held by
    // the sheet yet, the rectangles of all pieces on the page; else none.
    void AddBoundsFromAnchor(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet);

    // The place of a stored point on a staff of a measure: x as running x,
    // y below the system's top. False when the staff's line space is below
    // 2 or the measure has no usable width: nothing of the figure is drawn
    // then. The header is measured at the given line space.
#pragma pack(push, 8) // transient values, not part of the record: natural alignment
    struct Place {
        int32_t x = 0;
        int32_t y = 0;
    };
#pragma pack(pop)
    static bool RunningPlace(GraphicPort* port, Measure* measure, Staff* staff, int32_t lineSpace,
                             int32_t storedX, int32_t storedY, Place& out);
    // The same relative to the left of the measure's system; (0, 0) when unusable.
    static Point SystemPoint(GraphicPort* port, Measure* measure, Staff* staff, int32_t storedX,
                             int32_t storedY);
    // The smallest line space a staff can be drawn at.
    static constexpr int32_t kSmallestLineSpace = 2;
    // How far a piece reaches beyond an end point (page units).
    static constexpr int32_t kPieceMargin = 100;

protected:
    Spanner() {}
    explicit Spanner(RestoreTag) {}

    // The vertical extent of a piece relative to the system's top, top above
    // bottom; false when the symbol cannot be placed (no piece).
    virtual bool PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) = 0;
    // Run by every layout after the class list is emptied and before the
    // walk, for a class that puts its points in order or measures itself
    // first; by default nothing.
    virtual void PrepareLayout(GraphicPort* port);
    // Whether both ends can be placed on the staff at its line space: the
    // figure is drawn in the frame of that staff, and a piece is made only
    // for what can be drawn.
    bool EndsPlaceable(GraphicPort* port, Staff* staff);
    // Running x where a piece that goes on from the system before starts:
    // after the clef and key of its system's first measure.
    static int32_t GoingOnStart(GraphicPort* port, Measure* firstOfSystem);
    // Sets the origin to the system's frame on the page.
    static void SetSystemOrigin(GraphicPort* port, Page* page, System* system);
};

#pragma pack(pop)

static_assert(sizeof(Spanner) == 4);
