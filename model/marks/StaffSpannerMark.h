#pragma once

#include "model/notes/StaffMeasureSymbol.h"

#include <cstddef>
#include <cstdint>

class Spanner;

#pragma pack(push, 2)

// The part shared by the anchors of the spanning symbols that stand on a
// staff (hairpins, octave, pedal, trill lines, slurs): a staff-measure symbol
// with no position or glyph of its own that hands the drawable interface on to
// its symbol. Each anchor class keeps its own link to the symbol and names the
// symbol it leads to. Adds nothing to the record.
class StaffSpannerMark : public StaffMeasureSymbol {
public:
    // The symbol of the anchor, null when unlinked.
    virtual Spanner* GetSpanner() = 0;

    // Sets the staff-measure context; unless an anchor of the same symbol is
    // already in the sheet, the rectangles of every piece of the symbol on the page.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Sets the context and draws the whole symbol on the page, passing the
    // printing flag on (only a figure that prints differently reads it); an
    // anchor without its symbol is a consistency failure (MissingSpanner).
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // Sets the context; true strictly inside a piece of the symbol on the page.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;

    // An anchor has no glyph, stands at (0, 0) for the measure staff's order,
    // draws at the normal size and draws nothing of its own.
    FontSymbol* GetGlyph() override { return nullptr; }
    void GetOffset(Point& out) override { out = Point{0, 0}; }
    int32_t GetScale() override;
    void DrawAt(GraphicPort*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawInContext(GraphicPort*) override {}

protected:
    StaffSpannerMark() {}
    explicit StaffSpannerMark(RestoreTag tag) : StaffMeasureSymbol(tag) {}

    // The assertion of a Draw that finds no symbol: expression and file.
    virtual void MissingSpanner() = 0;
};

#pragma pack(pop)

static_assert(sizeof(StaffSpannerMark) == 20);
