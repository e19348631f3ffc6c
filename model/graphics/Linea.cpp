#include "model/graphics/Linea.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "port/GraphicPort.h"
#include "port/WRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
constexpr int32_t kLineaPointers[] = {4, 8, 20, 24, 30};
constexpr FieldSwap kLineaSwaps[] = {Word32(4),  Word32(8),  Word32(20), Word32(24), Word32(30),
                                     Word32(34), Word32(38), Word32(42), Word32(46)};

// Arrowheads: barbs 300 units long at 0.3 rad on either side of the line; a
// line at most 10 units wide counts as vertical, its barbs 100 units aside.
constexpr double kBarbLength = 300.0;
constexpr double kBarbAngle = 0.3;
constexpr int32_t kVerticalWidth = 10;
constexpr int32_t kVerticalBarbSide = 100;
constexpr int32_t kVerticalBarbBack = 300;
constexpr double kPointedBack = 600.0;
constexpr int32_t kDotRadius = 150;
// How many pen widths a head's outline may reach past its points: a mitred
// corner is cut at twice the pen's width.
constexpr int32_t kHeadPenReach = 2;
// Hit tests: a line less than 100 units wide is steep; a slanted one is hit
// within 50 units above or below.
constexpr int32_t kSteepWidth = 100;
constexpr double kHitDistance = 50.0;
// Region tests: a band 10 units either side of the box's diagonal, for lines
// that are more than 19 stored units wide and high.
constexpr int32_t kBandHalf = 10;
constexpr int32_t kThinStored = 19;
// The glyph line: copies overlap by a quarter of their width on slanted lines;
// the number of copies is bounded so that a far-flung end cannot stall drawing.
constexpr int32_t kGlyphScale = 100;
constexpr char kGlyphLeftEdge = 'l';
constexpr int kUpright = 900;
constexpr int kTenthsPerTurn = 3600;
constexpr int kMostGlyphCopies = 4096;
constexpr int32_t kGlyphVerticalWidth = 11;

} // namespace

PERSISTENT_CLASS(Linea, "Linea", LineaCreator, kLineaPointers, kLineaSwaps);

Linea::Linea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, FontSymbol* glyph, uint8_t specialKind)
    : _glyph(glyph), _x1(x1), _y1(y1), _x2(x2), _y2(y2), _specialKind(specialKind), _reserved51(0) {}

Linea::~Linea() {
    if (_glyph) ClearPointer(this, _glyph);
}

void Linea::ReleaseGlyph(Document* document) {
    FontSymbol* glyph = _glyph;
    if (!glyph) return;
    ClearPointer(this, _glyph);
    ReleaseFontSymbol(document, glyph);
}

void Linea::SetStart(int32_t x, int32_t y) {
    SetField(this, _x1, x);
    SetField(this, _y1, y);
}

void Linea::SetEnd(int32_t x, int32_t y) {
    SetField(this, _x2, x);
    SetField(this, _y2, y);
}

void Linea::SetSpecialKind(uint8_t kind) {
    SetField(this, _specialKind, kind);
}

GraphicObj* Linea::CloneIn(GraphicPort* port, Document* document) const {
    FontSymbol* glyph = AcquireFontSymbol(port, document, kGlyphName);
    auto* copy = new Linea(_x1, _y1, _x2, _y2, glyph, _specialKind);
    copy->SetThickness(GetThickness());
    copy->SetLineType(GetLineType());
    return copy;
}

Linea::Arrowhead Linea::ArrowheadAt(Point tip, Point base) {
    Arrowhead head;
    if (std::abs(tip.h - base.h) <= kVerticalWidth) {
        const int32_t back = base.v >= tip.v ? 1 : -1;
        head.barb1 = Point{tip.h - kVerticalBarbSide, tip.v + back * kVerticalBarbBack};
        head.barb2 = Point{tip.h + kVerticalBarbSide, tip.v + back * kVerticalBarbBack};
        head.back = Point{tip.h, tip.v + back * int32_t(kPointedBack)};
        return head;
    }
    // The unit direction from the tip toward the base, turned by the barb angle either way.
    const double dx = base.h - tip.h, dy = base.v - tip.v;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    auto turned = [&](double angle) {
        const double c = std::cos(angle), s = std::sin(angle);
        return Point{tip.h + static_cast<int32_t>(std::trunc(kBarbLength * (ux * c - uy * s))),
                     tip.v + static_cast<int32_t>(std::trunc(kBarbLength * (ux * s + uy * c)))};
    };
    head.barb1 = turned(-kBarbAngle);
    head.barb2 = turned(kBarbAngle);
    head.back = Point{tip.h + static_cast<int32_t>(std::trunc(kPointedBack * ux)),
                      tip.v + static_cast<int32_t>(std::trunc(kPointedBack * uy))};
    return head;
}

const Linea::End* Linea::EndsOf(uint8_t specialKind) {
    // The end at the first point, then the one at the second, by special kind.
    static constexpr End kEnds[][2] = {
        {End::None, End::None},     {End::Open, End::None},      {End::None, End::Open},
        {End::Open, End::Open},     {End::Filled, End::None},    {End::None, End::Filled},
        {End::Filled, End::Filled}, {End::Pointed, End::Filled}, {End::Filled, End::Pointed},
        {End::Filled, End::Dot},    {End::Dot, End::Filled},     {End::Pointed, End::Pointed},
        {End::Dot, End::Dot},
    };
    return specialKind < std::size(kEnds) ? kEnds[specialKind] : nullptr;
}

Rect Linea::EndBox(End end, Point tip, Point base, int32_t thickness) {
    if (end == End::Dot)
        return Rect{tip.h - kDotRadius, tip.v - kDotRadius, tip.h + kDotRadius, tip.v + kDotRadius};
    Rect box{tip.h, tip.v, tip.h, tip.v};
    if (end == End::None) return box;
    const Arrowhead head = ArrowheadAt(tip, base);
    // An open head is its two barbs; a pointed one also closes at the back point.
    for (const Point& p : {head.barb1, head.barb2, end == End::Pointed ? head.back : tip})
        box = Rect{std::min(box.left, p.h), std::min(box.top, p.v), std::max(box.right, p.h),
                   std::max(box.bottom, p.v)};
    // A thick pen's mitred corners and squared barb ends stand out past the points.
    const int32_t reach = kHeadPenReach * thickness;
    return Rect{box.left - reach, box.top - reach, box.right + reach, box.bottom + reach};
}

Rect Linea::DrawnSpan(GraphicPort* port, Point a, Point b, int32_t lineSpace) {
    Rect box = SpanOf(a, b);
    if (_specialKind == kGlyphLine) {
        if (!_glyph) return box;
        // Each copy stands with its left ink edge and baseline on the line,
        // turned about that point: it reaches no farther from the line than
        // the farthest corner of its ink.
        Rect ink, drawn;
        _glyph->GetBounds(ink, port, lineSpace, kGlyphScale);
        _glyph->GetDrawnBounds(drawn, port, lineSpace, kGlyphScale);
        const double width = std::max(ink.right - ink.left, drawn.right - drawn.left);
        const double above = std::max(std::abs(ink.top), std::abs(drawn.top));
        const double below = std::max(std::abs(ink.bottom), std::abs(drawn.bottom));
        const auto reach = static_cast<int32_t>(std::ceil(std::hypot(width, std::max(above, below))));
        return Rect{box.left - reach, box.top - reach, box.right + reach, box.bottom + reach};
    }
    const End* ends = EndsOf(_specialKind);
    if (!ends) return box;
    const int32_t thickness = GetThickness();
    return box.RectUnion(EndBox(ends[0], a, b, thickness)).RectUnion(EndBox(ends[1], b, a, thickness));
}

void Linea::DrawEnd(GraphicPort* port, End end, Point tip, Point base) {
    if (end == End::None) return;
    if (end == End::Dot) {
        port->FillOval(tip.h - kDotRadius, tip.v - kDotRadius, tip.h + kDotRadius, tip.v + kDotRadius,
                       &BlackColor);
        return;
    }
    const Arrowhead head = ArrowheadAt(tip, base);
    if (end == End::Open) {
        port->DrawLine(head.barb1.h, head.barb1.v, tip.h, tip.v);
        port->DrawLine(head.barb2.h, head.barb2.v, tip.h, tip.v);
        return;
    }
    port->SetBrushColor(&BlackColor);
    if (end == End::Filled) {
        Point points[] = {tip, head.barb1, head.barb2};
        port->PaintPolygon(points, 3);
    } else {
        Point points[] = {tip, head.barb1, head.back, head.barb2};
        port->PaintPolygon(points, 4);
    }
}

void Linea::DrawGlyphLine(GraphicPort* port, Point a, Point b, int32_t lineSpace) {
    if (!_glyph) return;
    Rect box;
    _glyph->GetBounds(box, port, lineSpace, kGlyphScale);
    const int32_t width = std::max<int32_t>(box.right - box.left, 1);
    if (std::abs(a.h - b.h) < kGlyphVerticalWidth) {
        if (b.v < a.v) std::swap(a, b);
        port->SetTextAngle(kUpright);
        int32_t y = a.v;
        for (int copies = 0; copies < kMostGlyphCopies && int64_t(y) + width < b.v; ++copies, y += width)
            _glyph->Draw(port, a.h, y, lineSpace, kGlyphScale, kGlyphLeftEdge);
        port->SetTextAngle(0);
        return;
    }
    if (b.h < a.h) std::swap(a, b);
    const double slope = double(b.v - a.v) / double(b.h - a.h);
    double angle = std::atan(-slope);
    if (-slope < 0) angle += M_PI;
    const int32_t step =
        std::max<int32_t>(std::abs(static_cast<int32_t>(width * std::cos(angle))) * 3 / 4, 1);
    port->SetTextAngle(static_cast<int>(angle / (2 * M_PI) * kTenthsPerTurn));
    double y = a.v;
    int32_t x = a.h;
    for (int copies = 0; copies < kMostGlyphCopies && int64_t(x) + step < b.h; ++copies) {
        _glyph->Draw(port, x, static_cast<int32_t>(y), lineSpace, kGlyphScale, kGlyphLeftEdge);
        x += step;
        y = std::trunc(y + step * slope);
    }
    port->SetTextAngle(0);
}

void Linea::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                   int32_t reference, int32_t lineSpace) {
    SetPenOf(port);
    const Point a{MeasurePageX(measureLeft, measureWidth, headerWidth, _x1),
                  reference + _y1 * lineSpace / 1000};
    const Point b{MeasurePageX(measureLeft, measureWidth, headerWidth, _x2),
                  reference + _y2 * lineSpace / 1000};
    if (_specialKind == kGlyphLine) {
        DrawGlyphLine(port, a, b, lineSpace);
        return;
    }
    port->DrawLine(a.h, a.v, b.h, b.v);
    const End* ends = EndsOf(_specialKind);
    if (!ends) return;
    // Arrowheads before dots, the first point's first.
    for (bool dots : {false, true}) {
        if ((ends[0] == End::Dot) == dots) DrawEnd(port, ends[0], a, b);
        if ((ends[1] == End::Dot) == dots) DrawEnd(port, ends[1], b, a);
    }
}

void Linea::DrawInContext(GraphicPort* port) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
}

void Linea::Draw(GraphicPort* port, Page* page, bool) {
    DrawOnPage(port, page);
}

// The bounds take in all the line draws: its arrowheads and dots, or the
// copies of the glyph of a trill line, reach past the box of its two points.
void Linea::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    const Point a = PositionOf(place, GetStart()), b = PositionOf(place, GetEnd());
    AddPenBoxToRegion(port, place.ToPage(DrawnSpan(port, a, b, place.lineSpace)), rects);
}

bool Linea::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const Point a = PositionOf(place, GetStart()), b = PositionOf(place, GetEnd());
    // The point in the context frame.
    const int32_t x = h + place.originH, y = v + place.originV;
    const Rect box = SpanOf(a, b);
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
    const int64_t width = int64_t(b.h) - a.h;
    if (-kSteepWidth < width && width < kSteepWidth) return (a.v < y && y < b.v) || (b.v < y && y < a.v);
    const double lineY = double(x) * (double(b.v) - a.v) / double(width) +
                         (double(b.h) * a.v - double(a.h) * b.v) / double(width);
    return std::fabs(std::trunc(lineY) - y) <= kHitDistance;
}

bool Linea::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    if (GetGroup() || !region) return false;
    const Rect r = PageSpan(port);
    if (r.EmptyRect()) return false;
    if (std::abs(int64_t(_x1) - _x2) <= kThinStored || std::abs(int64_t(_y1) - _y2) <= kThinStored)
        return RectMeetsRegion(port, r, region);
    const bool rising = (_x1 < _x2 && _y2 < _y1) || (_x2 < _x1 && _y1 < _y2);
    Point band[4];
    if (rising) {
        band[0] = {r.left, r.bottom + kBandHalf}, band[1] = {r.right, r.top + kBandHalf};
        band[2] = {r.right, r.top - kBandHalf}, band[3] = {r.left, r.bottom - kBandHalf};
    } else {
        band[0] = {r.left, r.top + kBandHalf}, band[1] = {r.right, r.bottom + kBandHalf};
        band[2] = {r.right, r.bottom - kBandHalf}, band[3] = {r.left, r.top - kBandHalf};
    }
    WRegion* own = port->NewRegion();
    port->PolygonRegion(own, band, 4);
    WRegion* overlap = port->SectRegions(own, region);
    const bool meets = !port->EmptyRegion(overlap);
    delete overlap;
    delete own;
    return meets;
}
