#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class StaffSymbolPlace;

#pragma pack(push, 2)

// The arpeggio sign: a wavy line standing left of a chord between two
// points, drawn as repeated copies of the "_Arpeggio_" glyph from the top
// point down. x values are thousandths of the measure's usable width, y
// values thousandths of the line space below the staff's top line. The glyph
// is shared with the document. Registered as "Arpeggio", record of 42 bytes,
// virtual-table word at 0.
class Arpeggio : public StaffMeasureSymbol {
    PERSISTENT_OBJECT(Arpeggio);

public:
    Arpeggio(FontSymbol* glyph, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    explicit Arpeggio(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    ~Arpeggio() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the rectangle.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    FontSymbol* GetGlyph() override { return _glyph; }
    // The top point, which orders the arpeggio among the measure staff's symbols.
    void GetOffset(Point& out) override { out = GetTopPoint(); }
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // Null unless part extraction copies symbols.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;

    Point GetTopPoint() const { return Point{_x1, _y1}; }
    void SetTopPoint(Point point);
    Point GetBottomPoint() const { return Point{_x2, _y2}; }
    void SetBottomPoint(Point point);

private:
    friend struct RecordLayout<Arpeggio>;

    // The rectangle in context coordinates: a line space each side of the top
    // point's x, two line spaces beyond the two points, and the glyphs drawn.
    Rect ContextRect(GraphicPort* port, const StaffSymbolPlace& place);
    // The glyph's box at the line space and size 100; false without a glyph
    // or with a box of no height, which draws nothing.
    bool GlyphBox(GraphicPort* port, int32_t lineSpace, Rect& box) const;

    FontSymbol* _glyph;     // 20: "_Arpeggio_"
    int32_t _x1;            // 24: top point
    int32_t _y1;            // 28
    int32_t _x2;            // 32: bottom point
    int32_t _y2;            // 36
    uint8_t _reserved40[2]; // 40: never written
};

#pragma pack(pop)

template <> struct RecordLayout<Arpeggio> {
    static_assert(sizeof(Arpeggio) == 42);
    static_assert(offsetof(Arpeggio, _glyph) == 20);
    static_assert(offsetof(Arpeggio, _x1) == 24);
    static_assert(offsetof(Arpeggio, _y1) == 28);
    static_assert(offsetof(Arpeggio, _x2) == 32);
    static_assert(offsetof(Arpeggio, _y2) == 36);
    static_assert(offsetof(Arpeggio, _reserved40) == 40);
};
