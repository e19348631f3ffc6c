/*
 * Turns the marked region of the edit range into selections of staves, measures, page texts and
 * drawn symbols. Staves, measures and page texts are found by working out a page rectangle for
 * each candidate and testing it with RectInEditRange. The symbol builders instead walk the drawn
 * objects that CachedDrawnObjects collects and pick theirs by class, then add the path from
 * document to symbol. The edit range must be set first, because port, window, region and systems
 * come from it and not from arguments. The drawn-object cache is shared state: builders called one
 * after another work from the same collection until it is made invalid.
 */
#include "edit/RegionSelections.h"

#include "display/CrdElement.h"
#include "display/DrawPatchElement.h"
#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/NextSystemOnPage.h"
#include "edit/SymbolAtPoint.h"
#include "model/graphics/GraphicObj.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MovingClaf.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/GraphicPort.h"
#include "port/WRegion.h"
#include "store/TrackedAllocation.h"

#include <string>

namespace {
constexpr const char* kRegionSelectionsFile = "ZunaSelect";

template <class T, class... Args> T* New(Args&&... args) {
    return TrackedCreate<T>(kRegionSelectionsFile, __LINE__, static_cast<Args&&>(args)...);
}

// Gives a path with all seven links null, which FillMeasureStaffPath fills in afterwards.
MeasureStaffCrd EmptyMeasureStaffCrd() {
    return MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Staves are compared by identity. A filter without a document staff accepts even a null staff,
// while a filter that names one rejects null.
bool PassesFilter(const DocStaffCrd& filter, DocStaff* docStaff) {
    return !filter.docStaff || filter.docStaff == docStaff;
}

// Each cached drawn object of class T.
template <class T, class Visit> void ForEachCached(Visit visit) {
    Selection cache = CachedDrawnObjects();
    // The cache mixes objects of many classes, so the dynamic_cast does the sorting: it takes T
    // and classes derived from it, and an element without a draw patch gives null and is passed
    // over.
    for (ListElem* element : SelectionIterator(cache))
        if (auto* object = dynamic_cast<T*>(static_cast<DrawPatchElement*>(element)->GetDrawPatch()))
            visit(object);
}

// The staff-measure symbol builders: the symbol's path from its measure staff,
// filtered by document staff.
template <class T, class Crd, class Set> Selection SelectStaffSymbols(const DocStaffCrd& filter, Set set) {
    // The callers differ just in T, in the coordinate type and in `set`, which stores the symbol
    // as the last link of the path. The search, the filter and the creation of the element are
    // shared here.
    Selection result;
    ForEachCached<T>([&](T* symbol) {
        MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol);
        if (!measureStaff) return;
        Crd crd;
        // The path has to be filled before the filter is tested, because the document staff that
        // the filter compares is read from it.
        FillMeasureStaffPath(crd, measureStaff);
        if (!PassesFilter(filter, crd.docStaff)) return;
        set(crd, symbol);
        result.Add(New<CrdElement<Crd>>(crd));
    });
    return result;
}

// The anchor-spanner builders: each spanner once, with the path of `anchor`.
template <class Spanner, class Mark, class Anchor>
Selection SelectSpanners(const DocStaffCrd& filter, Spanner* (*spannerOf)(Mark*), Anchor anchorOf) {
    Selection result;
    ForEachCached<Mark>([&](Mark* mark) {
        Spanner* spanner = spannerOf(mark);
        if (!spanner) return;
        // The anchor that supplies the path need not be the mark that was met: SelectSlurs answers
        // with the slur's first mark, SelectHairpins with the met mark itself. The staff filter
        // below therefore tests the staff of the chosen anchor.
        Mark* anchor = anchorOf(spanner, mark);
        MeasureStaff* measureStaff = anchor ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor) : nullptr;
        if (!measureStaff) return;
        MeasureStaffCrd path = EmptyMeasureStaffCrd();
        FillMeasureStaffPath(path, measureStaff);
        if (!PassesFilter(filter, path.docStaff)) return;
        // A spanner with two marks in the region is met twice, and the second meeting ends here.
        // The cast holds because this function alone fills `result`, with one element type. As the
        // filter comes first, an anchor on an unwanted staff does not use up the spanner: a later
        // anchor on a wanted staff can still bring it in.
        for (ListElem* element : SelectionIterator(result))
            if (static_cast<RecordElement<SpannerRecord<Spanner>>*>(element)->Get()->spanner == spanner)
                return;
        result.Add(New<RecordElement<SpannerRecord<Spanner>>>(SpannerRecord<Spanner>{spanner, path}));
    });
    return result;
}

// The systems of the document from `from` to `to`, in order; "(System*)s"
// when the walk runs out before `to`.
template <class Visit> void ForRangeSystems(Visit visit) {
    // Both ends are included. With systems A, B, C, D and a range from B to C, A is skipped, B and
    // C are visited and the walk returns at C. When both ends are the same system it is visited
    // once. A range without a document or without either end visits nothing.
    const SystemCrd& from = EditRange::From();
    const SystemCrd& to = EditRange::To();
    Document* document = from.document;
    if (!document || !from.system || !to.system) return;
    bool started = false;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            // The start is tested before the end, so a one-system range is both opened and closed
            // in the same pass.
            if (system == from.system) started = true;
            if (!started) continue;
            visit(page, system);
            if (system == to.system) return;
        }
    // Reached when `from` is not found in the document, or when `to` does not turn up at or after
    // it. In the second case the systems from `from` onwards have already been visited by then.
    Check(false, "(System*)s", kRegionSelectionsFile, __LINE__);
}
} // namespace

// Builds a region from the rectangle and intersects it with the range's region; a result that is
// not empty means they meet. A missing port or region and an empty rectangle count as no overlap.
bool RectInEditRange(const Rect& rect) {
    GraphicPort* port = EditRange::Port();
    WRegion* region = EditRange::Region();
    if (!port || !region || rect.EmptyRect()) return false;
    const Point origin = port->GetOrigin();
    const Point offset = port->GetDeviceOffset();
    // Origin and offset are zeroed just while the rectangle becomes a region, so that the port's
    // current position does not enter into it. Both are put back before the regions are compared,
    // and a new exit between these steps would leave the port shifted for later drawing.
    port->SetOrigin(0, 0);
    port->SetDeviceOffset(0, 0);
    WRegion* own = port->NewRegion();
    Point topLeft{rect.left, rect.top};
    Point bottomRight{rect.right, rect.bottom};
    port->RectRegion(own, &topLeft, &bottomRight);
    port->SetOrigin(origin.h, origin.v);
    port->SetDeviceOffset(offset.h, offset.v);
    WRegion* overlap = port->SectRegions(region, own);
    const bool meets = !port->EmptyRegion(overlap);
    // The two regions made here belong to this function and are deleted. The range's own region is
    // merely read and must stay.
    delete overlap;
    delete own;
    return meets;
}

Selection& CachedDrawnObjects() {
    Selection& cache = DrawnObjectCache::Get();
    // The sheet is searched just when the cache is not valid. Callers get a reference to the
    // shared selection, so a change they make to it is seen by the next builder.
    if (!DrawnObjectCache::IsValid()) {
        WindowZuna* window = EditRange::Window();
        WRegion* region = EditRange::Region();
        if (window && window->GetSheet() && region) {
            Selection drawn = window->GetSheet()->SelectInRegion(region);
            cache.MoveAllFrom(drawn);
        }
        // Set even when there was no window, sheet or region: having nothing to collect is also
        // remembered, and later calls do not search again until the cache is made invalid.
        DrawnObjectCache::SetValid();
    }
    return cache;
}

// Takes the staves without looking at the region. No window, or a window without a document, gives
// an empty selection.
Selection SelectAllDocStaves() {
    Selection result;
    WindowZuna* window = EditRange::Window();
    Document* document = window ? window->GetDocument() : nullptr;
    if (document)
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
            result.Add(New<DocStaffElement>(DocStaffCrd(document, docStaff)));
    return result;
}

// Cuts each system of the range into horizontal bands, one per staff, that follow on from each
// other without a gap, so a region lying between two staves still meets a band. A staff's document
// staff is taken once even if its bands meet the region in several systems.
Selection SelectStavesInRegion() {
    Selection result;
    if (!EditRange::Region()) return result;
    System* previous = nullptr;
    ForRangeSystems([&](Page* page, System* system) {
        // The first system visited starts its top band at 0. For a system that starts at 500 below
        // one that ended at 400, the top is 500 - 100 / 2 = 450, the middle of the gap.
        int32_t top = previous ? system->GetTop() - (system->GetTop() - previous->GetBottom()) / 2 : 0;
        previous = system;
        SystemStaffIterator staves(system);
        Staff* staff = staves.Next();
        Check(staff != nullptr, "st_prec", kRegionSelectionsFile, __LINE__);
        while (staff) {
            // The next staff is fetched ahead because the lower edge of this band depends on where
            // that staff begins.
            Staff* next = staves.Next();
            int32_t bottom;
            if (next) {
                // Staff positions count from the top of the system, hence the added system top.
                // The edge lies halfway between the two staves: with system top 500, staff bottom
                // 40 and next top 100 it is 500 + 40 + 60 * 100 / 200 = 570.
                bottom = system->GetTop() + staff->GetBottom() +
                         (next->GetTop() - staff->GetBottom()) * 100 / (100 + 100);
            } else if (System* below =
                           NextSystemOnPage(SystemCrd(EditRange::From().document, page, system))) {
                // The last staff of a system reaches to the middle of the gap before the next
                // system on the page: an end at 400 and a next start at 500 give 450.
                bottom = below->GetTop() - (below->GetTop() - system->GetBottom()) / 2;
            } else {
                // With no system below, the last band runs down to the page height.
                bottom = Document::_pageHeight;
            }
            const Rect band{page->GetLeftMargin(), top, Document::_pageWidth - page->GetRightMargin(),
                            bottom};
            if (RectInEditRange(band)) {
                auto* element = New<DocStaffElement>(
                    DocStaffCrd(EditRange::From().document, DocStaffStaffRel::GetDocStaff(staff)));
                // The element is made first because the lookup compares elements. One whose
                // document staff is already present is deleted here, since no selection took it
                // over; otherwise `result` keeps it.
                if (result.ContainsDocStaff(element))
                    TrackedDelete(element);
                else
                    result.Add(element);
            }
            // The lower edge becomes the upper edge of the next band, which is what keeps the
            // bands joined.
            top = bottom;
            staff = next;
        }
    });
    return result;
}

// Looks at the page of the range's first system alone and does not use the last system. An empty
// region ends the search before any measure is tested.
Selection SelectMeasuresInRegion() {
    Selection result;
    GraphicPort* port = EditRange::Port();
    WRegion* region = EditRange::Region();
    const SystemCrd& from = EditRange::From();
    if (!port || !region || port->EmptyRegion(region) || !from.GetPage()) return result;
    Page* page = from.GetPage();
    for (System* system : Children<PageSystemRel>(page))
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            // Measure edges are taken relative to the system's left edge and then moved to the
            // page margin: a measure at 300 in a system at 100 with a margin of 50 starts at 250.
            // The height is that of the whole system, so touching any staff of it takes the
            // measure.
            const Rect column{
                measure->GetLeft() - system->GetLeft() + page->GetLeftMargin(), system->GetTop(),
                measure->GetRight() - system->GetLeft() + page->GetLeftMargin(), system->GetBottom()};
            if (!RectInEditRange(column)) continue;
            MeasureCrd crd(from.document, page, system, measure);
            result.Add(New<MeasureElement>(crd));
        }
    return result;
}

// Tests a text by a box built from its measured size, joined with the rectangle it covers on the
// page. As with the measures, just the page of the range's first system is searched.
Selection SelectPageTexts() {
    Selection result;
    const SystemCrd& from = EditRange::From();
    if (!EditRange::Region() || !from.GetPage()) return result;
    Page* page = from.GetPage();
    constexpr int32_t kFullScale = 100;
    constexpr int32_t kReach = 100; // the box reaches this far above and below the text
    for (PageText* text : Children<PagePageTextRel>(page)) {
        const std::string string(text->GetText());
        const Rect block = MeasureTextBlock(EditRange::Port(), kFullScale, string.c_str(), text->GetFont());
        Point at{0, 0};
        text->GetPosition(at);
        const int32_t left = at.h + page->GetLeftMargin();
        // The text position counts from the margins. With y 200, top margin 50 and a block 30
        // high, the box runs from 200 + 50 - 100 = 150 to 200 + 50 + 30 + 100 = 380. The reach
        // applies to the height alone; the width is that of the text.
        const Rect box{left, at.v + page->GetTopMargin() - kReach, left + block.right,
                       at.v + page->GetTopMargin() + block.bottom + kReach};
        // The text is drawn with its first baseline at its y, so its letters
        // rise above that box: what the page shows of the text is taken too,
        // as the delete command and the eraser take it.
        if (RectInEditRange(box.RectUnion(text->PageRect(EditRange::Port()))))
            result.Add(New<PageTextElement>(text));
    }
    return result;
}

Selection SelectDinamiche(const DocStaffCrd& filter) {
    return SelectStaffSymbols<Dinamiche, StaffMeasureSymbolCrd>(
        filter, [](StaffMeasureSymbolCrd& crd, Dinamiche* mark) { crd.SetStaffMeasureSymbol(mark); });
}

Selection SelectMeasureStaffTexts(const DocStaffCrd& filter) {
    return SelectStaffSymbols<MeasureStaffText, StaffMeasureSymbolCrd>(
        filter, [](StaffMeasureSymbolCrd& crd, MeasureStaffText* text) { crd.SetStaffMeasureSymbol(text); });
}

// Uses its own coordinate type, so the elements are CrdElement<MovingClafCrd> and must be read as
// such, unlike those of the dynamics and staff texts.
Selection SelectMovingClafs(const DocStaffCrd& filter) {
    return SelectStaffSymbols<MovingClaf, MovingClafCrd>(
        filter, [](MovingClafCrd& crd, MovingClaf* clef) { crd.SetMovingClaf(clef); });
}

Selection SelectGraphicObjects(const DocStaffCrd& filter) {
    // A grouped object meets no region by itself: its outermost group is taken.
    return SelectStaffSymbols<GraphicObj, StaffMeasureSymbolCrd>(
        filter, [](StaffMeasureSymbolCrd& crd, GraphicObj* object) { crd.SetStaffMeasureSymbol(object); });
}

// Takes no staff filter, and the elements carry no path: each holds just the Irregular.
Selection SelectTuplets() {
    Selection result;
    ForEachCached<MarkIrreg>([&](MarkIrreg* mark) {
        Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
        Check(tuplet != nullptr, "irreg", kRegionSelectionsFile, __LINE__);
        // Several marks can lead to one tuplet, so the object pointers already taken are compared
        // before a new element is added.
        for (ListElem* element : SelectionIterator(result))
            if (element->GetObject() == tuplet) return;
        result.Add(New<ListElem>(tuplet));
    });
    return result;
}

// The path comes from the slur's first mark even when another mark was the one met. A slur that
// begins on another staff than the filter's is left out, although a mark on the wanted staff lies
// in the region.
Selection SelectSlurs(const DocStaffCrd& filter) {
    return SelectSpanners<Slur, MarkSlur>(filter, &SlurMarkSlurRel::GetSlur,
                                          [](Slur* slur, MarkSlur*) { return slur->FirstMark(); });
}

// The met mark gives both path and filter staff, so the path of a hairpin depends on the order of
// the cached objects.
Selection SelectHairpins(const DocStaffCrd& filter) {
    return SelectSpanners<Hairpin, MarkHairpin>(filter, &HairpinMarkHairpinRel::GetHairpin,
                                                [](Hairpin*, MarkHairpin* mark) { return mark; });
}

Selection SelectStavesInRect(int32_t, int32_t, int32_t, int32_t, Document*) {
    return Selection();
}
