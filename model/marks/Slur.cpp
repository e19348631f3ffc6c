#include "model/marks/Slur.h"

#include "model/marks/MarkSlur.h"
#include "model/marks/ShownHandles.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/SystemBreakCurve.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPath.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr const char* kSlurFile = "Slur";
constexpr int32_t kSlurPointers[] = {4, 12, 16, 20, 24};
constexpr FieldSwap kSlurSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20), Word32(24),
                                    Word32(28), Word32(32), Word32(36), Word32(40), Word32(44), Word32(48),
                                    Word32(52), Word32(56), Word32(60), Word32(64), Word32(68)};
// Room for the pen above and below the curve, in page units: a little more
// than a device pixel at actual size.
constexpr int32_t kSlurInkPad = 25;
using EndsInSlur = StaffSpannerEnds<SlurMarkSlurRel>;

Measure* MeasureOfInSlur(MeasureStaff* measureStaff) {
    return measureStaff ? MeasureMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
}
} // namespace

using namespace DrawContextGeometry;

PERSISTENT_CLASS(Slur, "Slur", SlurCreator, kSlurPointers, kSlurSwaps);

Slur::Slur(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
           MeasureStaff* anchor0, MeasureStaff* anchor1, MeasureStaff* anchor2, MeasureStaff* anchor3,
           int32_t thickness)
    : _reserved8{}, _anchors{anchor0, anchor1, anchor2, anchor3}, _top(0), _bottom(0),
      _thickness(thickness), _points{x0, y0, x1, y1, x2, y2, x3, y3} {}

Slur::~Slur() {
    ShownHandles::RemoveFor(this);
    for (int k = 0; k < kPoints; ++k)
        if (_anchors[k]) ClearPointer(this, _anchors[k]);
    ReleaseLinks(_marks);
}

SpannerSegments& Slur::ClassPieces() {
    static SpannerSegments pieces(kSlurFile);
    return pieces;
}

SpannerSegments& Slur::Pieces() {
    return ClassPieces();
}

Slur* Slur::Clone() const {
    return new Slur(_points[0], _points[1], _points[2], _points[3], _points[4], _points[5], _points[6],
                    _points[7], nullptr, nullptr, nullptr, nullptr, _thickness);
}

MarkSlur* Slur::FirstMark() {
    return EndsInSlur::First(this, kSlurFile);
}
MarkSlur* Slur::LastMark() {
    return EndsInSlur::Last(this, kSlurFile);
}
MeasureStaff* Slur::StartMeasureStaff() {
    return EndsInSlur::StartMeasureStaff(this, kSlurFile);
}
Measure* Slur::FirstMarkMeasure() {
    return EndsInSlur::StartMeasure(this, kSlurFile);
}
Measure* Slur::LastMarkMeasure() {
    return EndsInSlur::EndMeasure(this, kSlurFile);
}
void Slur::GetAnchors(std::vector<DrawPatch*>& anchors) {
    EndsInSlur::Anchors(this, anchors);
}

Point Slur::GetOffset(int k) const {
    return Point{_points[2 * k], _points[2 * k + 1]};
}

void Slur::SetOffset(int k, int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _points[2 * k] = x;
    _points[2 * k + 1] = y;
}

bool Slur::IsAnchoredIn(MeasureStaff* measureStaff) const {
    for (int k = 0; k < kPoints; ++k)
        if (_anchors[k] == measureStaff) return true;
    return false;
}

bool Slur::IsPlaceable() {
    for (int k = 0; k < kPoints; ++k) {
        Measure* measure = MeasureOfInSlur(_anchors[k]);
        if (!measure || !SystemMeasureRel::GetSystem(measure) || !_anchors[k]->GetStaff()) return false;
    }
    return true;
}

// A selection sort on (running left x of the measure, x): equal keys keep their order.
void Slur::SortControlPoints() {
    for (int i = 0; i < kPoints; ++i)
        for (int j = i; j < kPoints; ++j) {
            Measure* mi = MeasureOfInSlur(_anchors[i]);
            Measure* mj = MeasureOfInSlur(_anchors[j]);
            if (!mi || !mj) continue;
            const bool before =
                mj->GetLeft() < mi->GetLeft() || (mi == mj && _points[2 * j] < _points[2 * i]);
            if (!before) continue;
            // Through copies: the record is packed, so no reference may bind to its fields.
            MeasureStaff* const anchor = _anchors[i];
            _anchors[i] = _anchors[j];
            _anchors[j] = anchor;
            for (int c = 0; c < 2; ++c) {
                const int32_t value = _points[2 * i + c];
                _points[2 * i + c] = _points[2 * j + c];
                _points[2 * j + c] = value;
            }
        }
}

bool Slur::PointPlace(GraphicPort* port, int k, Place& out) {
    MeasureStaff* anchor = _anchors[k];
    Staff* staff = anchor ? anchor->GetStaff() : nullptr;
    if (!staff) return false;
    return RunningPlace(port, MeasureOfInSlur(anchor), staff, staff->GetLineSpace(), _points[2 * k],
                        _points[2 * k + 1], out);
}

bool Slur::CurvePoints(GraphicPort* port, Point (&points)[kPoints]) {
    if (!IsPlaceable()) return false;
    for (int k = 0; k < kPoints; ++k) {
        Place place;
        if (!PointPlace(port, k, place)) return false;
        points[k] = Point{place.x, place.y};
    }
    return true;
}

bool Slur::MeasureVerticalExtent(int32_t& top, int32_t& bottom) const {
    bool first = true;
    for (int k = 0; k < kPoints; ++k) {
        Staff* staff = _anchors[k] ? _anchors[k]->GetStaff() : nullptr;
        if (!staff) continue;
        const int32_t y = staff->GetTop() + (_points[2 * k + 1] * staff->GetLineSpace()) / 1000;
        top = first ? y : std::min(top, y);
        bottom = first ? y : std::max(bottom, y);
        first = false;
    }
    return !first;
}

int32_t Slur::GetTop() const {
    int32_t top = _top, bottom = _bottom;
    MeasureVerticalExtent(top, bottom);
    return top;
}

int32_t Slur::GetBottom() const {
    int32_t top = _top, bottom = _bottom;
    MeasureVerticalExtent(top, bottom);
    return bottom;
}

// The stored copy of the extent is written only inside an edit step that has
// changed the document, with an undo copy: drawing a document that was just
// opened must not change what a save writes of it, nor may drawing make a
// step of a command that changed nothing. The extent is measured afresh
// wherever it is read, so a copy left stale costs nothing.
void Slur::ComputeVerticalExtent(GraphicPort*) {
    int32_t top = _top, bottom = _bottom;
    if (!MeasureVerticalExtent(top, bottom) || (top == _top && bottom == _bottom)) return;
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
    if (!pool || !pool->InStep() || pool->StepPending()) return;
    MemoryManager::Touch(this);
    _top = top;
    _bottom = bottom;
}

bool Slur::Prepare(GraphicPort* port) {
    if (!IsPlaceable()) return false;
    SortControlPoints();
    ComputeVerticalExtent(port);
    return true;
}

Measure* Slur::StartMeasure() {
    return MeasureOfInSlur(_anchors[0]);
}
Measure* Slur::EndMeasure() {
    return MeasureOfInSlur(_anchors[kPoints - 1]);
}

Point Slur::StartPoint(GraphicPort* port) {
    Staff* staff = _anchors[0] ? _anchors[0]->GetStaff() : nullptr;
    return SystemPoint(port, StartMeasure(), staff, _points[0], _points[1]);
}

Point Slur::EndPoint(GraphicPort* port) {
    Staff* staff = _anchors[kPoints - 1] ? _anchors[kPoints - 1]->GetStaff() : nullptr;
    return SystemPoint(port, EndMeasure(), staff, _points[2 * (kPoints - 1)], _points[2 * kPoints - 1]);
}

// Every point with its own measure and staff, in running x; in a system that
// holds only one end, the half of the slur it shows.
void Slur::DrawShape(GraphicPort* port, Document* document, Page* page, System* system) {
    DrawFigure(port, document, page, system, false);
}

int32_t Slur::ReachingStart(GraphicPort* port, Measure* firstOfSystem) {
    Staff* staff = _anchors[kPoints - 1] ? _anchors[kPoints - 1]->GetStaff() : nullptr;
    const int32_t header =
        staff ? MeasureHeaderWidths::Header(port, firstOfSystem, staff->GetLineSpace()) : 0;
    return SystemBreakCurve::ReachingStart(firstOfSystem, header);
}

// A system that holds only one end shows a whole half: from the first point
// to just inside the staff's end and back to its height, or from after the
// clef and key to the last point, rising from that point's height. Each half
// keeps the arch the user gave the inner point on its side (its height off
// the line between the ends): the first half the second point's, the last
// half the third point's, so that a slur bent like an S, up from the upper
// staff and down to the lower, arches on each side as it was drawn instead
// of lying flat where the two arches cancel. A system between the two keeps
// their mean. The inner points stay within the slur's extent, a quarter in
// from the half's ends, and the half runs from after its clef and key to its
// staff's end.
void Slur::FitToSystem(GraphicPort* port, System* system, Place (&p)[kPoints]) {
    const bool holdsFirst = SystemMeasureRel::GetSystem(StartMeasure()) == system;
    const bool holdsLast = SystemMeasureRel::GetSystem(EndMeasure()) == system;
    if (holdsFirst && holdsLast) return;
    Measure* firstOfSystem = nullptr;
    Measure* lastOfSystem = nullptr;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        if (!firstOfSystem) firstOfSystem = measure;
        lastOfSystem = measure;
    }
    if (!lastOfSystem) return;
    const auto chordY = [&](int k) {
        const int32_t run = p[kPoints - 1].x - p[0].x;
        if (run == 0) return p[0].y;
        return p[0].y + static_cast<int32_t>(int64_t(p[kPoints - 1].y - p[0].y) * (p[k].x - p[0].x) / run);
    };
    const int32_t firstArch = p[1].y - chordY(1), lastArch = p[2].y - chordY(2);
    const int32_t arch = holdsFirst ? firstArch : holdsLast ? lastArch : (firstArch + lastArch) / 2;
    const int32_t height = holdsLast ? p[kPoints - 1].y : p[0].y;
    const int32_t x0 = holdsFirst ? p[0].x : ReachingStart(port, firstOfSystem);
    const int32_t x3 = holdsLast ? p[kPoints - 1].x : SystemBreakCurve::LeavingEnd(lastOfSystem);
    const int32_t quarter = (x3 - x0) / 4;
    const int32_t inner = std::clamp(height + arch, GetTop(), GetBottom());
    p[0] = Place{x0, height};
    p[1] = Place{x0 + quarter, inner};
    p[2] = Place{x3 - quarter, inner};
    p[kPoints - 1] = Place{x3, height};
}

void Slur::DrawFigure(GraphicPort* port, Document*, Page* page, System* system, bool printing) {
    Place p[kPoints];
    for (int k = 0; k < kPoints; ++k)
        if (!PointPlace(port, k, p[k])) return;
    FitToSystem(port, system, p);
    SetSystemOrigin(port, page, system);
    // The thin pen of the curve, whatever the symbol drawn before left in the
    // port: a repaint draws objects in another order than a full redraw.
    port->SetPenSize(1, 1);
    GraphicPath* path = printing ? port->OpenPath() : nullptr;
    port->DrawBezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    if (path) {
        // The second curve, its inner points the thickness lower, is recorded
        // backward so that the two make one closed outline.
        const int32_t t = _thickness;
        port->DrawBezier(p[3].x, p[3].y, p[2].x, p[2].y + t, p[1].x, p[1].y + t, p[0].x, p[0].y);
        port->ClosePath();
        port->FillPath(path);
        port->DisposePath(path);
    }
    port->SetOrigin(0, 0);
}

bool Slur::PieceExtent(GraphicPort*, int32_t& top, int32_t& bottom) {
    const int32_t extentTop = GetTop(), extentBottom = GetBottom(), thickness = _thickness;
    top = std::min(extentTop, extentBottom) - kSlurInkPad;
    bottom = std::max(extentTop, extentBottom) + std::max(0, thickness) + kSlurInkPad;
    return true;
}

Rect Slur::MakePiece(GraphicPort* port, const MeasureCrd& start, const MeasureCrd& end) {
    int32_t top = 0, bottom = 0;
    PieceExtent(port, top, bottom);
    Place first, last;
    if (!PointPlace(port, 0, first) || !PointPlace(port, kPoints - 1, last)) return Rect{0, 0, 0, 0};
    // The point's measure supplies the x; the walk's measures are the anchors' measures.
    Rect piece{};
    // A piece that does not hold the first point starts after its system's clef and key.
    piece.left = (start.measure == StartMeasure() ? first.x : ReachingStart(port, start.measure)) -
                 SystemLeft(start.system);
    piece.right = (end.measure == EndMeasure() ? last.x : MeasureRight(end.measure)) - SystemLeft(end.system);
    piece.top = top + SystemTop(start.system);
    piece.bottom = bottom + SystemTop(start.system);
    piece.left += PageLeftMargin(start.page);
    piece.right += PageLeftMargin(start.page);
    return piece;
}

void Slur::LayoutOnPage(GraphicPort* port, Page* page) {
    if (!Prepare(port)) {
        ClearPieces();
        return;
    }
    Spanner::LayoutOnPage(port, page);
}

void Slur::PrepareLayout(GraphicPort* port) {
    Prepare(port);
}

// The points are sorted before the frame reads where the walk starts.
void Slur::Draw(GraphicPort* port, Page* page, bool printing) {
    if (!Prepare(port)) return;
    Spanner::Draw(port, page, printing);
}

void Slur::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    if (!Prepare(port)) return;
    Spanner::AddBoundsToRegion(port, page, rects, sheet);
}
