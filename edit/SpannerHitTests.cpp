/*
 * Decides whether a page point lies on a hairpin, octave line, pedal line, trill line, beam or
 * slur. The four line finders share one template walk over the page and differ in the vertical
 * band each passes in; the beam finder walks chord symbols and stems, and the slur tests start
 * from the slur's own anchors. Except for beam heights, positions are in thousandths, of a staff's
 * line space vertically and of a measure's usable width (width less header) horizontally, so
 * either the point or the symbol is converted before comparing. Finders with a non-const
 * coordinate also write the place found into it.
 */
#include "edit/SpannerHitTests.h"

#include "display/SheetCell.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Slur.h"
#include "model/marks/Trillo.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "port/Rect.h"

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kSpannerHitTestsThousand = 1000;
constexpr int32_t kPedalReach = 2000;             // a pedal line's band: two line spaces above its line
constexpr int32_t kSlurReachX = 100;              // thousandths of the usable width around the start point
constexpr int32_t kSlurReachY = 400;              // thousandths of the line space around the start point
constexpr int32_t kSpannerHitTestsFullSize = 100; // glyph bounds at full size

// The height of the page y below the staff's top line in thousandths of its
// line space; false for a staff without line space.
bool DepthBelowTop(Staff* staff, System* system, int32_t y, int32_t& depth) {
    const int32_t lineSpace = staff->GetLineSpace();
    // Guards the division below. Callers skip such a staff, so the band tests may divide by its
    // line space as well.
    if (lineSpace <= 0) return false;
    // Depths grow downwards and are negative above the top line. With system top 1000, staff top
    // 600 and line space 200, y = 1900 lies 300 below the line and gives 1500, one and a half line
    // spaces.
    depth = (y - system->GetTop() - staff->GetTop()) * kSpannerHitTestsThousand / lineSpace;
    return true;
}

// The page length of one device pixel of the port (0 without a port). A
// press is given as the page point of its pixel's top, while the pixel
// reaches that much further down: the leg of a hairpin drawn in the pixel row
// that holds the edge of its band is hit though the row's top lies above it.
int32_t DevicePixelLength(const GraphicPort* port) {
    int32_t length = port ? 1 : 0;
    // Converts in place: the variable goes in as one device pixel and comes out as a page length.
    if (port) port->ScaleFromDevice(length);
    return length;
}

// The height of a glyph in thousandths of the line space.
int32_t GlyphHeight(GraphicPort* port, FontSymbol* glyph, int32_t lineSpace) {
    // A height of 0 shrinks the band of an octave or trill line to its offset, so only that exact
    // depth still hits.
    if (!glyph || lineSpace <= 0) return 0;
    Rect bounds{};
    glyph->GetBounds(bounds, port, lineSpace, kSpannerHitTestsFullSize);
    return (bounds.bottom - bounds.top) * kSpannerHitTestsThousand / lineSpace;
}

// The walk of the mark finders: page systems, their measures, their measure
// staves, their symbols; `band` gives, for an anchor of the spanner, whether
// the depth lies in its band.
template <class Anchor, class Spanner, class Band>
Spanner* FindMarkAt(MeasureStaffCrd& crd, Spanner* spanner, int32_t y, Spanner* (*spannerOf)(Anchor*),
                    Band band) {
    Page* page = crd.GetPage();
    if (!page || !spanner) return nullptr;
    for (System* system : Children<PageSystemRel>(page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
                Staff* staff = measureStaff->GetStaff();
                int32_t depth = 0;
                // The depth is worked out anew for each system and staff, since the same page y
                // lies at a different depth below each top line.
                if (!staff || !DepthBelowTop(staff, system, y, depth)) continue;
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
                    auto* anchor = dynamic_cast<Anchor*>(symbol);
                    // The band is asked last: it may measure a glyph, and it relies on the anchor
                    // being one of this spanner's and on a line space above zero.
                    if (!anchor || spannerOf(anchor) != spanner || !band(anchor, staff, depth)) continue;
                    // Written only once the hit is certain, which keeps the coordinate unchanged
                    // on a miss. The page is not set because the walk started from it.
                    crd.SetSystem(system);
                    crd.SetMeasure(measure);
                    crd.SetMeasureStaff(measureStaff);
                    crd.SetStaff(staff);
                    crd.SetDocStaff(DocMeasureStaffRel::GetDocStaff(measureStaff));
                    return spanner;
                }
            }
    return nullptr;
}

} // namespace

Hairpin* FindHairpinMarkAt(GraphicPort* port, MeasureStaffCrd& crd, Hairpin* hairpin, int32_t, int32_t y) {
    if (!hairpin) return nullptr;
    const int32_t offset = hairpin->GetOffset().v;
    const int32_t opening = hairpin->GetOpening();
    const int32_t pixel = DevicePixelLength(port);
    // FindMarkAt runs the lambda before it returns, so capturing the locals by reference holds.
    return FindMarkAt<MarkHairpin>(crd, hairpin, y, &HairpinMarkHairpinRel::GetHairpin,
                                   [&](MarkHairpin* mark, Staff* staff, int32_t depth) {
                                       const int32_t length = hairpin->GetLength();
                                       const int32_t position = hairpin->GetDistanceToMark(mark);
                                       int32_t half = 0;
                                       // The opening is scaled by the anchor's distance: opening
                                       // 1200, length 400 and distance 300 give 900, so half is
                                       // 450, and an offset of 3000 gives the band 2550 to 3450. A
                                       // zero length or distance, or a distance beyond the length,
                                       // leaves half at 0 and the band at the offset alone.
                                       if (length != 0 && position != 0 && position <= length)
                                           half = (opening * position / length) / 2;
                                       // A negative half would swap the band's edges and leave it
                                       // empty.
                                       if (half < 0) half = -half;
                                       // The pressed pixel reaches below its top.
                                       const int32_t reach =
                                           pixel * kSpannerHitTestsThousand / staff->GetLineSpace();
                                       // The reach widens the upper edge only. A pixel 20 page
                                       // units long at line space 200 reaches 100, so a band of
                                       // 2550 to 3450 is hit from depth 2450 on, but still ends at
                                       // 3450.
                                       return offset - half <= depth + reach && depth <= offset + half;
                                   });
}

Ottava* FindOttavaMarkAt(GraphicPort* port, MeasureStaffCrd& crd, Ottava* ottava, int32_t, int32_t y) {
    if (!ottava) return nullptr;
    const int32_t offset = ottava->GetOffset().v;
    return FindMarkAt<MarkOttava>(
        crd, ottava, y, &OttavaMarkOttavaRel::GetOttava, [&](MarkOttava*, Staff* staff, int32_t depth) {
            // Measured for each anchor, as the height is expressed in the line space of that
            // anchor's staff. A glyph 300 high at line space 200 gives 1500; with an offset of
            // -1000 the band runs from -2500 to -1000, above the top line.
            const int32_t top = offset - GlyphHeight(port, ottava->GetSymbol(), staff->GetLineSpace());
            return top <= depth && depth <= offset;
        });
}

Pedale* FindPedaleMarkAt(GraphicPort*, MeasureStaffCrd& crd, Pedale* pedale, int32_t, int32_t y) {
    if (!pedale) return nullptr;
    const int32_t offset = pedale->GetOffset().v;
    // Both edges count: an offset of 7000 is hit from depth 5000 to 7000. No glyph is measured, so
    // the port is not needed.
    return FindMarkAt<MarkPedale>(
        crd, pedale, y, &PedaleMarkPedaleRel::GetPedale,
        [&](MarkPedale*, Staff*, int32_t depth) { return offset - kPedalReach <= depth && depth <= offset; });
}

Trillo* FindTrilloMarkAt(GraphicPort* port, MeasureStaffCrd& crd, Trillo* trillo, int32_t, int32_t y) {
    if (!trillo) return nullptr;
    const int32_t offset = trillo->GetOffset().v;
    return FindMarkAt<MarkTrillo>(
        crd, trillo, y, &TrilloMarkTrilloRel::GetTrillo, [&](MarkTrillo*, Staff* staff, int32_t depth) {
            // Smaller depths lie higher on the page, so the height is subtracted and the offset
            // forms the band's lower edge.
            const int32_t top = offset - GlyphHeight(port, trillo->GetSymbol(), staff->GetLineSpace());
            return top <= depth && depth <= offset;
        });
}

Beam* FindBeamAt(GraphicPort* port, MeasureCrd& crd, Beam* beam, int32_t x, int32_t y) {
    Page* page = crd.GetPage();
    if (!page || !beam) return nullptr;
    for (System* system : Children<PageSystemRel>(page)) {
        // The beam's position is worked out relative to the left margin and the system's top, so
        // the point is brought into that frame first.
        const int32_t xr = x - page->GetLeftMargin();
        const int32_t yr = y - system->GetTop();
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            // Set before the measure's stems are examined, so after a miss the coordinate names
            // the last measure walked, not its former place.
            crd.SetSystem(system);
            crd.SetMeasure(measure);
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
                auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
                if (!chordSymbol) continue;
                for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
                    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem)) {
                        auto* marker = dynamic_cast<BeamMarker*>(attribute);
                        // The beam is reached through the markers on its stems. It is therefore
                        // tested once per marker, each time in the frame of that marker's measure.
                        if (!marker || BeamBeamMarkerRel::GetBeam(marker) != beam) continue;
                        Staff* staff = beam->GetStaff();
                        if (!staff || staff->GetLineSpace() <= 0) continue;
                        const int32_t lineSpace = staff->GetLineSpace();
                        const int32_t header = MeasureHeaderWidth(port, measure, lineSpace);
                        const int32_t width = measure->GetWidth() - header;
                        const int32_t left = measure->GetLeft() - system->GetLeft();
                        const Point start = beam->GetStartPoint(port);
                        const Point end = beam->GetEndPoint(port);
                        // With usable width 2000, header 300 and left 1000, a start at 250
                        // thousandths gives 500 + 300 + 1000 = 1800, and an end at 750 gives 2800.
                        const int32_t x1 = width * start.h / kSpannerHitTestsThousand + header + left;
                        const int32_t x2 = width * end.h / kSpannerHitTestsThousand + header + left;
                        // Passing this test implies x2 > x1, so the slope below never divides by
                        // zero. A usable width of 0 makes both ends equal and drops out here.
                        if (!(x1 < xr && xr < x2)) continue;
                        const float slope = static_cast<float>(end.v - start.v) / static_cast<float>(x2 - x1);
                        // From height 400 at x 1800 to height 650 at x 2800 the slope is 0.25, so
                        // at xr = 2300 the line is at 525. Heights here are page units below the
                        // system's top.
                        const auto line = static_cast<int32_t>(std::trunc((xr - x1) * slope + start.v));
                        // The beam's pen: its thickness setting is in hundredths of the line space.
                        const int32_t tolerance = lineSpace * Beam::GetBeamThickness() / 100;
                        // A tolerance of 100 around a line at 525 accepts heights 426 to 624.
                        if (line - tolerance < yr && yr < line + tolerance) return beam;
                    }
            }
        }
    }
    return nullptr;
}

Slur* HitSlurStart(GraphicPort* port, const SystemCrd& crd, Slur* slur, int32_t x, int32_t y) {
    Page* page = crd.GetPage();
    if (!page || !slur) return nullptr;
    MeasureStaff* measureStaff = slur->StartMeasureStaff();
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Staff* staff = measureStaff->GetStaff();
    if (!system || !staff || staff->GetLineSpace() <= 0) return nullptr;
    const int32_t lineSpace = staff->GetLineSpace();
    const int32_t header = MeasureHeaderWidth(port, measure, lineSpace);
    const int32_t width = measure->GetWidth() - header;
    if (width <= 0) return nullptr; // no usable width: no position to compare with
    // The inverse of the x placement in SlurCurvePoints: a point 500 units into a usable width of
    // 2000 becomes 250 thousandths.
    const auto xm = static_cast<int32_t>(
        std::trunc((static_cast<double>(kSpannerHitTestsThousand) / width) *
                   (x - page->GetLeftMargin() + system->GetLeft() - measure->GetLeft() - header)));
    const int32_t ym = (y - system->GetTop() - staff->GetTop()) * kSpannerHitTestsThousand / lineSpace;
    const Point start = slur->GetOffset0();
    // Compares in the slur's own units, so the box grows with the staff and the measure. A start
    // at (300, 1800) accepts x from 200 to 400 and y from 1400 to 2200.
    if (start.v - kSlurReachY <= ym && ym <= start.v + kSlurReachY && start.h - kSlurReachX <= xm &&
        xm <= start.h + kSlurReachX)
        return slur;
    return nullptr;
}

bool SlurCurvePoints(GraphicPort* port, const SystemCrd& crd, Slur* slur, std::vector<Point>& points,
                     int32_t& lineSpace) {
    Page* page = crd.GetPage();
    System* system = crd.GetSystem();
    // Prepare has to succeed before the anchors and offsets are read below.
    if (!page || !system || !slur || !slur->Prepare(port)) return false;
    double px[Slur::kPoints], py[Slur::kPoints];
    for (int k = 0; k < Slur::kPoints; ++k) {
        MeasureStaff* anchor = slur->GetAnchor(k);
        Measure* measure = anchor ? DocMeasureStaffRel::GetMeasure(anchor) : nullptr;
        Staff* staff = anchor ? anchor->GetStaff() : nullptr;
        // One control point without a frame gives up the whole curve. The points still hold their
        // old content then, while lineSpace may already be overwritten, so use both only after
        // true.
        if (!measure || !staff || staff->GetLineSpace() <= 0) return false;
        const int32_t space = staff->GetLineSpace();
        const int32_t header = MeasureHeaderWidth(port, measure, space);
        // The clicked system's left and top serve all control points, even one whose measure
        // belongs to another system. With margin 500, system left 10000, measure left 12000,
        // header 300 and width 2300, a stored h of 500 lands at 2800 + 1000 = 3800.
        const Point stored = slur->GetOffset(k);
        // Where the drawing puts the point, in page units of the clicked system.
        px[k] = double(page->GetLeftMargin() - system->GetLeft() + measure->GetLeft() + header) +
                std::trunc(double(measure->GetWidth() - header) * 0.001 * stored.h);
        // Staff top 600 in a system at 1000 with line space 200 puts a stored v of -1500 at 1600 -
        // 300 = 1300.
        py[k] =
            double(system->GetTop() + staff->GetTop()) + double(stored.v) * space / kSpannerHitTestsThousand;
        if (k == 0) lineSpace = space;
    }
    points.clear();
    // Both ends are included: t is exactly 0 at the first sample and 1 at the last, so these are
    // the outer control points, cut to whole units.
    for (int i = 0; i <= kSlurCurveSamples; ++i) {
        const double t = double(i) / kSlurCurveSamples, u = 1.0 - t;
        // The weights of a cubic Bézier curve, which add up to 1. Halfway they are 0.125, 0.375,
        // 0.375 and 0.125, so control heights 1000, 600, 600 and 1000 give 700.
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        points.push_back(Point{int32_t(b0 * px[0] + b1 * px[1] + b2 * px[2] + b3 * px[3]),
                               int32_t(b0 * py[0] + b1 * py[1] + b2 * py[2] + b3 * py[3])});
    }
    return true;
}

Slur* HitSlurCurve(GraphicPort* port, const SystemCrd& crd, Slur* slur, int32_t x, int32_t y) {
    std::vector<Point> curve;
    int32_t lineSpace = 0;
    if (!SlurCurvePoints(port, crd, slur, curve, lineSpace)) return nullptr;
    // Neighbouring samples lie closer than the reach.
    const double reach = lineSpace / 2;
    for (const Point& at : curve) {
        const double dx = double(at.h) - x, dy = double(at.v) - y;
        // Squared distances spare the root, and doubles keep the squares from overflowing. At line
        // space 200 the reach is 100, so a point 60 across and 80 down from a sample just hits.
        if (dx * dx + dy * dy <= reach * reach) return slur;
    }
    return nullptr;
}

Slur* FindSlurAt(GraphicPort* port, WindowSheet* sheet, const SystemCrd& crd, int32_t x, int32_t y) {
    if (!sheet) return nullptr;
    for (int32_t i = 0; i < sheet->CellCount(); ++i) {
        const SheetCell& cell = sheet->Cell(i);
        const Rect& r = cell.rectangle;
        // The bounds are strict, so a point on a cell's edge is not looked up in that cell.
        if (!(r.left < x && x < r.right && r.top < y && y < r.bottom)) continue;
        for (const SheetEntry& entry : cell.entries) {
            auto* mark = dynamic_cast<MarkSlur*>(entry.object);
            Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
            // The start box can hit where the curve misses, so it is tried second. Entries are
            // taken in the cell's order and the first slur hit wins, even if a later one runs
            // closer to the point.
            if (slur && (HitSlurCurve(port, crd, slur, x, y) || HitSlurStart(port, crd, slur, x, y)))
                return slur;
        }
    }
    return nullptr;
}
