#pragma once

#include "model/graphics/GraphicObj.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A free straight line between two stored points, with its ends drawn by its
// special kind: 0 plain; 1, 2, 3 open arrowheads at the first, the second or
// both points; 4, 5, 6 filled ones; 7 pointed at the first and filled at the
// second, 8 the other way round; 9 filled at the first and a dot at the
// second, 10 filled at the second and a dot at the first; 11 pointed at both;
// 12 dots at both; 13 no straight line but the glyph repeated along it (a
// trill line). Kinds above 13 draw the plain line. Every line holds one
// reference to its document's glyph "_TrilloBracket_". Registered as "Linea",
// record of 52 bytes: the graphic part, the glyph at 30, x1, y1, x2, y2 at 34
// to 49, the special kind at 50.
class Linea : public GraphicObj {
    PERSISTENT_OBJECT(Linea);

public:
    static constexpr uint8_t kPlain = 0;
    static constexpr uint8_t kGlyphLine = 13;
    static constexpr const char* kGlyphName = "_TrilloBracket_";

    // The glyph is the caller's acquired reference.
    Linea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, FontSymbol* glyph, uint8_t specialKind);
    explicit Linea(RestoreTag tag) : GraphicObj(tag) {}
    // Forgets the glyph (ReleaseGlyph gives its reference back first) and releases the links.
    ~Linea() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Draws the line when it stands on the page.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // Within 50 units above or below a slanted line; strictly between the ends of a steep one.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    // The band along the line (or its box) meets the region; false while grouped.
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    FontSymbol* GetGlyph() override { return _glyph; }
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    void DrawInContext(GraphicPort* port) override;

    bool HasPoints() const override { return true; }
    Point GetFirst() const override { return GetStart(); }
    Point GetSecond() const override { return GetEnd(); }
    void SetFirst(Point p) override { SetStart(p.h, p.v); }
    void SetSecond(Point p) override { SetEnd(p.h, p.v); }
    // The copy holds its own reference to the glyph of the document given.
    GraphicObj* CloneIn(GraphicPort* port, Document* document) const override;

    Point GetStart() const { return Point{_x1, _y1}; }
    Point GetEnd() const { return Point{_x2, _y2}; }
    void SetStart(int32_t x, int32_t y);
    void SetEnd(int32_t x, int32_t y);
    uint8_t GetSpecialKind() const { return _specialKind; }
    void SetSpecialKind(uint8_t kind);

    // Gives the glyph's reference back to the document and forgets the glyph:
    // what deleting a line does first.
    void ReleaseGlyph(Document* document);

    // The ends of an arrowhead whose tip is `tip` on the line from `tip` to
    // `base` (context units): the two barb ends, and the point on the line
    // where a pointed head closes.
    struct Arrowhead {
        Point barb1, barb2, back;
    };
    static Arrowhead ArrowheadAt(Point tip, Point base);

private:
    friend struct RecordLayout<Linea>;

    enum class End : uint8_t { None, Open, Filled, Pointed, Dot };
    // The ends at the first and the second point of a special kind; null
    // for the trill line and the kinds that draw the plain line.
    static const End* EndsOf(uint8_t specialKind);
    // The box of an end drawn at `tip` on the line from `base` (context
    // units) with a pen `thickness` wide.
    static Rect EndBox(End end, Point tip, Point base, int32_t thickness);
    // The box of all the line draws in context units, its ends or glyphs included.
    Rect DrawnSpan(GraphicPort* port, Point a, Point b, int32_t lineSpace);
    void DrawEnd(GraphicPort* port, End end, Point tip, Point base);
    void DrawGlyphLine(GraphicPort* port, Point a, Point b, int32_t lineSpace);

    FontSymbol* _glyph;   // 30
    int32_t _x1;          // 34
    int32_t _y1;          // 38
    int32_t _x2;          // 42
    int32_t _y2;          // 46
    uint8_t _specialKind; // 50
    uint8_t _reserved51;  // 51: never written
};

#pragma pack(pop)

template <> struct RecordLayout<Linea> {
    static_assert(sizeof(Linea) == 52);
    static_assert(offsetof(Linea, _glyph) == 30);
    static_assert(offsetof(Linea, _x1) == 34);
    static_assert(offsetof(Linea, _y2) == 46);
    static_assert(offsetof(Linea, _specialKind) == 50);
};
