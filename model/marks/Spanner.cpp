#include "model/marks/Spanner.h"

#include "model/marks/AnchorSheetQuery.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/SystemBreakCurve.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/DescendantIterators.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace DrawContextGeometry;

namespace {

// The open clip of a port without one: the whole plane the pages use.
constexpr int32_t kOpenClip = 32000;

// The coordinate of a measure with its system, page and document; false when
// the measure is not placed in a document.
bool CoordinateOfInSpanner(Measure* measure, MeasureCrd& crd) {
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    Document* document = page ? DocumentPageRel::GetDocument(page) : nullptr;
    if (!document) return false;
    crd.document = document;
    crd.page = page;
    crd.system = system;
    crd.measure = measure;
    return true;
}

} // namespace

Spanner::~Spanner() = default;

bool Spanner::RunningPlace(GraphicPort* port, Measure* measure, Staff* staff, int32_t lineSpace,
                           int32_t storedX, int32_t storedY, Place& out) {
    if (!measure || !staff || lineSpace < kSmallestLineSpace) return false;
    const int32_t header = MeasureHeaderWidths::Header(port, measure, lineSpace);
    const int32_t usable = measure->GetWidth() - header;
    if (usable <= 0) return false;
    out.x = static_cast<int32_t>(std::trunc(usable * 0.001 * storedX)) + header + MeasureLeft(measure);
    out.y = staff->GetTop() + storedY * lineSpace / 1000;
    return true;
}

Point Spanner::SystemPoint(GraphicPort* port, Measure* measure, Staff* staff, int32_t storedX,
                           int32_t storedY) {
    Place place;
    if (!staff || !RunningPlace(port, measure, staff, staff->GetLineSpace(), storedX, storedY, place))
        return Point{0, 0};
    System* system = SystemMeasureRel::GetSystem(measure);
    return Point{place.x - (system ? SystemLeft(system) : 0), place.y};
}

bool Spanner::EndsPlaceable(GraphicPort* port, Staff* staff) {
    Place place;
    const int32_t lineSpace = staff ? staff->GetLineSpace() : 0;
    return RunningPlace(port, StartMeasure(), staff, lineSpace, 0, 0, place) &&
           RunningPlace(port, EndMeasure(), staff, lineSpace, 0, 0, place);
}

void Spanner::DrawFigure(GraphicPort* port, Document* document, Page* page, System* system, bool) {
    DrawShape(port, document, page, system);
}

void Spanner::PrepareLayout(GraphicPort*) {}

bool Spanner::InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    return PieceExtent(port, top, bottom);
}

void Spanner::SetSystemOrigin(GraphicPort* port, Page* page, System* system) {
    port->SetOrigin(OriginH(system, page), OriginV(system));
}

// Where a piece that goes on from the system before starts: after the clef
// and key at the start of its system's first measure, as the second half of
// a broken tie or slur does, so that a hairpin, an octave, trill or pedal
// line never runs through them. The header is measured at the measure's
// largest line space, the widest it can be.
int32_t Spanner::GoingOnStart(GraphicPort* port, Measure* firstOfSystem) {
    int32_t lineSpace = 0;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(firstOfSystem))
        if (Staff* staff = cell->GetStaff()) lineSpace = std::max(lineSpace, staff->GetLineSpace());
    const int32_t header = lineSpace >= kSmallestLineSpace && MeasureHeaderWidths::HasHeader()
                               ? MeasureHeaderWidths::Header(port, firstOfSystem, lineSpace)
                               : 0;
    return SystemBreakCurve::ReachingStart(firstOfSystem, header);
}

Rect Spanner::MakePiece(GraphicPort* port, const MeasureCrd& start, const MeasureCrd& end) {
    int32_t top = 0, bottom = 0;
    if (!PieceExtent(port, top, bottom)) return Rect{0, 0, 0, 0};
    System* system = start.system;
    Rect piece{};
    piece.left = start.measure == StartMeasure() ? StartPoint(port).h - kPieceMargin
                                                 : GoingOnStart(port, start.measure) - SystemLeft(system);
    piece.right = end.measure == EndMeasure() ? EndPoint(port).h + kPieceMargin
                                              : MeasureRight(end.measure) - SystemLeft(end.system);
    piece.top = top + SystemTop(system);
    piece.bottom = bottom + SystemTop(system);
    piece.left += PageLeftMargin(start.page);
    piece.right += PageLeftMargin(start.page);
    return piece;
}

void Spanner::ClearPieces() {
    Pieces().Clear();
}

// One piece per system of the page from the symbol's first measure on the
// page (or the page's first measure when the symbol began earlier) to its last
// measure on the page (or the page's last measure when it goes on). The walk
// ends at the last anchor's measure even before the page is reached, and at
// the end of the document, so anchors in the wrong order or a symbol off the
// page end it too.
void Spanner::LayoutOnPage(GraphicPort* port, Page* page) {
    ClearPieces();
    PrepareLayout(port);
    Measure* last = EndMeasure();
    MeasureCrd cur(nullptr, nullptr, nullptr, nullptr);
    if (!last || !CoordinateOfInSpanner(StartMeasure(), cur)) return;
    DocumentMeasureIterator measures;
    measures.StartAt(cur);
    while (cur.page != page) {
        if (cur.measure == last || !measures.Next()) return;
    }
    // The n-th piece is drawn in the n-th system the walk reaches, so a piece
    // left empty (an end point stored beyond its system) keeps its place; a
    // symbol that cannot be placed at all (a damaged file) gives no piece.
    MeasureCrd start(cur), prev(cur);
    std::vector<Rect> pieces;
    for (;;) {
        if (start.system != cur.system) {
            pieces.push_back(MakePiece(port, start, prev));
            start = cur;
        }
        prev = cur;
        if (prev.measure == last || !measures.Next() || cur.page != page) break;
    }
    pieces.push_back(MakePiece(port, start, prev));
    if (std::all_of(pieces.begin(), pieces.end(), [](const Rect& piece) { return piece.EmptyRect(); }))
        return;
    for (const Rect& piece : pieces)
        Pieces().Append(piece);
}

void Spanner::DrawPiece(GraphicPort* port, Document* document, Page* page, const Rect& piece, System* system,
                        bool printing) {
    // A port without a clip keeps the region it is given: start from the
    // open plane so that the piece alone clips then.
    WRegion* saved = port->NewRegion();
    Point openTopLeft{-kOpenClip, -kOpenClip}, openBottomRight{kOpenClip, kOpenClip};
    port->RectRegion(saved, &openTopLeft, &openBottomRight);
    port->GetClip(saved);
    WRegion* own = port->NewRegion();
    Point topLeft{piece.left, piece.top}, bottomRight{piece.right, piece.bottom};
    port->RectRegion(own, &topLeft, &bottomRight);
    WRegion* clip = port->SectRegions(own, saved);
    port->SetClip(clip);
    DrawFigure(port, document, page, system, printing);
    port->SetClip(saved);
    delete clip;
    delete own;
    delete saved;
}

void Spanner::Draw(GraphicPort* port, Page* page, bool printing) {
    Measure* first = StartMeasure();
    MeasureCrd crd(nullptr, nullptr, nullptr, nullptr);
    if (!CoordinateOfInSpanner(first, crd)) return;
    SystemCrd systems(crd.document, crd.page, crd.system);
    DocumentSystemIterator walk;
    walk.StartAt(systems);
    while (systems.page && systems.page != page)
        if (!walk.Next()) return;
    if (!systems.page) return;
    LayoutOnPage(port, page);
    Document* document = DocumentPageRel::GetDocument(page);
    for (std::size_t i = 0; i < Pieces().Count() && systems.system; ++i) {
        if (!Pieces().At(i).EmptyRect())
            DrawPiece(port, document, page, Pieces().At(i), systems.system, printing);
        walk.Next();
    }
}

void Spanner::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet*) {
    MeasureCrd crd(nullptr, nullptr, nullptr, nullptr);
    if (!CoordinateOfInSpanner(StartMeasure(), crd)) return;
    SystemCrd systems(crd.document, crd.page, crd.system);
    DocumentSystemIterator walk;
    walk.StartAt(systems);
    while (systems.page && systems.page != page)
        if (!walk.Next()) return;
    if (!systems.page) return;
    LayoutOnPage(port, page);
    for (std::size_t i = 0; i < Pieces().Count(); ++i)
        if (!Pieces().At(i).EmptyRect()) rects.push_back(Pieces().At(i));
}

bool Spanner::HitPieces(GraphicPort* port, Page* page, int32_t h, int32_t v) {
    LayoutOnPage(port, page);
    for (std::size_t i = 0; i < Pieces().Count(); ++i) {
        const Rect& r = Pieces().At(i);
        if (r.left < h && h < r.right && r.top < v && v < r.bottom) return true;
    }
    return false;
}

bool Spanner::PiecesMeetRegion(GraphicPort* port, Page* page, WRegion* region) {
    LayoutOnPage(port, page);
    for (std::size_t i = 0; i < Pieces().Count(); ++i)
        if (DrawPatch::RectMeetsRegion(port, Pieces().At(i), region)) return true;
    return false;
}

void Spanner::AddBoundsFromAnchor(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    std::vector<DrawPatch*> anchors;
    GetAnchors(anchors);
    for (DrawPatch* anchor : anchors)
        if (AnchorSheetQuery::SheetHolds(sheet, anchor)) return;
    AddBoundsToRegion(port, page, rects, sheet);
}
