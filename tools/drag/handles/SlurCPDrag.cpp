#include "tools/drag/handles/SlurCPDrag.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SpannerAnchorFit.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/drag/handles/SlurOutline.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kSlurPerMille = 1000;
constexpr int32_t kSlurSmallestSpace = 2;

System* SystemOfCell(MeasureStaff* cell) {
    Measure* measure = cell ? MeasureMeasureStaffRel::GetMeasure(cell) : nullptr;
    return measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
}

Page* PageOfCell(MeasureStaff* cell) {
    System* system = SystemOfCell(cell);
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

// One point of the work table of the reordering.
struct SlurPointEntry {
    int32_t x;
    int32_t y;
    MeasureStaff* anchor;
    int original;
};

// Whether entry b comes before entry a in score order, as the slur's own layout sorts.
bool SlurEntryBefore(const SlurPointEntry& b, const SlurPointEntry& a) {
    Measure* mb = b.anchor ? MeasureMeasureStaffRel::GetMeasure(b.anchor) : nullptr;
    Measure* ma = a.anchor ? MeasureMeasureStaffRel::GetMeasure(a.anchor) : nullptr;
    if (!ma || !mb) return false;
    return mb->GetLeft() < ma->GetLeft() || (ma == mb && b.x < a.x);
}

} // namespace

SlurCPDrag::SlurCPDrag(int32_t x, int32_t y, WindowZuna* window, SlurCP* pressed,
                       const std::vector<SlurCP*>& selected, bool clickDeselects)
    : HandleDrag(x, y, window, pressed, clickDeselects) {
    WindowSheet* sheet = GetSheet();
    for (SlurCP* point : selected) {
        Slur* slur = point->GetSlur();
        if (slur && std::find(_slurs.begin(), _slurs.end(), slur) == _slurs.end()) {
            // The slur leaves the sheet with all its marks; an outline draws it meanwhile.
            _slurs.push_back(slur);
            for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur))
                if (sheet->Contains(mark)) sheet->Remove(mark, true, true);
            _outlines.push_back(std::make_unique<SlurOutline>(slur));
            AddDragged(_outlines.back().get());
        }
        AddDragged(point);
    }
    BeginSheetDrag();
}

SlurCPDrag::~SlurCPDrag() {
    // The outlines must leave the sheet before they go.
    Refile();
}

MeasureStaff* SlurCPDrag::NeighbourPassedInto(int32_t x, MeasureStaff* m, Page* page) {
    if (x >= 0 && x <= kSlurPerMille) return nullptr;
    MeasureStaff* neighbour = x > kSlurPerMille ? DocMeasureStaffRel::NextMeasureStaff(m)
                                                : DocMeasureStaffRel::PreviousMeasureStaff(m);
    // A slur's point never passes into a multi-measure rest, which holds no music.
    if (neighbour && RestHoldsNoMusic::Refuses(DocMeasureStaffRel::GetMeasure(neighbour))) return nullptr;
    return neighbour && (!page || PageOfCell(neighbour) == page) ? neighbour : nullptr;
}

bool SlurCPDrag::IsValidSlurPosition(int32_t x, MeasureStaff* m, Page* page) {
    if (x >= 0 && x <= kSlurPerMille) return true;
    if (!NeighbourPassedInto(x, m, page)) return false;
    return x > kSlurPerMille ? x - kSlurPerMille <= kSlurPerMille : x + kSlurPerMille >= 0;
}

void SlurCPDrag::ReorderSlurPoints(Slur* slur, SlurAllCP* set) {
    std::array<SlurPointEntry, Slur::kPoints> table{};
    for (int i = 0; i < Slur::kPoints; ++i) {
        const Point p = slur->GetOffset(i);
        table[i] = SlurPointEntry{p.h, p.v, slur->GetAnchor(i), i};
    }
    bool changed = false;
    for (int i = 0; i < Slur::kPoints; ++i)
        for (int j = i; j < Slur::kPoints; ++j)
            if (SlurEntryBefore(table[j], table[i])) {
                std::swap(table[i], table[j]);
                changed = true;
            }
    if (!changed) return;
    for (int i = 0; i < Slur::kPoints; ++i) {
        slur->SetOffset(i, table[i].x, table[i].y);
        slur->SetAnchor(i, table[i].anchor);
    }
    if (!set) return;
    for (SlurCP* handle : set->Points())
        for (int i = 0; i < Slur::kPoints; ++i)
            if (table[i].original == handle->GetIndex()) {
                handle->SetIndex(uint8_t(i));
                break;
            }
}

void SlurCPDrag::MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool) {
    auto* handle = static_cast<SlurCP*>(element);
    Slur* slur = handle->GetSlur();
    const uint8_t k = handle->GetIndex();
    if (!slur || k >= Slur::kPoints) return;
    MeasureStaff* m = slur->GetAnchor(k);
    Measure* measure = m ? MeasureMeasureStaffRel::GetMeasure(m) : nullptr;
    Staff* staff = m ? m->GetStaff() : nullptr;
    if (!measure || !staff) return;
    const int32_t space = staff->GetLineSpace();
    const Point stored = slur->GetOffset(k);
    int32_t x = stored.h;
    int32_t y = stored.v;
    // A measure without usable width takes no horizontal step, a staff without a line space no vertical one.
    const int32_t usable = measure->GetWidth() - MeasureHeaderWidth(port, measure, space);
    if (usable > 0) x += static_cast<int32_t>(dx * (double(kSlurPerMille) / usable));
    if (space >= kSlurSmallestSpace) y += dy * kSlurPerMille / space;
    Page* page = GetWindow() ? GetWindow()->GetPage() : nullptr;
    // Past a bar line beyond which the staff has no measure on the shown page
    // the point stays on that bar line, and still follows the vertical move.
    const bool stopped = (x < 0 || x > kSlurPerMille) && !NeighbourPassedInto(x, m, page);
    if (stopped) x = std::clamp<int32_t>(x, 0, kSlurPerMille);
    if (!IsValidSlurPosition(x, m, page)) return;
    MeasureStaff* anchor = m;
    if (x > kSlurPerMille) {
        anchor = DocMeasureStaffRel::NextMeasureStaff(m);
        x -= kSlurPerMille;
    } else if (x < 0) {
        anchor = DocMeasureStaffRel::PreviousMeasureStaff(m);
        x += kSlurPerMille;
    }
    slur->SetOffset(k, x, y);
    if (anchor != m) slur->SetAnchor(k, anchor);
    SlurAllCP* set = SlurCP::GetSet(handle);
    ReorderSlurPoints(slur, set);
    // The marks follow the points: on every staff they stand on, in every measure between them.
    SpannerAnchorFit::Fit(GetWindow() ? GetWindow()->GetDocument() : nullptr, slur, GetSheet());
    if (System* system = SystemOfCell(anchor); system && system != SystemOfCell(m)) {
        // Onto another system: the handle is placed from its point there.
        handle->MoveToSystem(SystemCrd(handle->GetSystemCrd()->document, PageOfCell(anchor), system));
        const Point at = SlurCP::PlaceFor(port, slur, handle->GetIndex());
        handle->SetOffset(at.h, at.v);
    } else if (stopped) {
        // The handle stays on its point, which moved less than the mouse.
        const Point at = SlurCP::PlaceFor(port, slur, handle->GetIndex());
        handle->SetOffset(at.h, at.v);
    } else {
        handle->SetOffset(handle->GetX() + dx, handle->GetY() + dy);
    }
    GetSheet()->DragUpdate();
}

void SlurCPDrag::FinishElement(GraphicPort*, void*) {
    Refile();
}

void SlurCPDrag::Abandon(GraphicPort* port) {
    Refile();
    HandleDrag::Abandon(port);
}

void SlurCPDrag::Refile() {
    if (_refiled) return;
    _refiled = true;
    EndSheetDrag();
    WindowSheet* sheet = GetSheet();
    for (const std::unique_ptr<SlurOutline>& outline : _outlines)
        if (sheet->Contains(outline.get())) sheet->Remove(outline.get(), false, true);
    // One mark on the sheet's page draws each slur; the first one of the page.
    Page* page = sheet->GetPage();
    for (Slur* slur : _slurs)
        for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur))
            if (PageOfCell(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark)) == page) {
                sheet->Insert(page, mark, true);
                break;
            }
    sheet->RedrawDirty();
}
