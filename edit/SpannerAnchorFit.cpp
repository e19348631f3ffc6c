/*
 * Lays the anchors of spanning symbols by SpannerAnchorRule and keeps the window sheet in step
 * with them. The public calls lead to FitWith, which needs the places of the measures and works on
 * one symbol; the batch calls work those places out once and share them. Symbols are found from
 * the measures, through the anchors standing in their measure staves or, for repeat endings, in
 * the measure itself. An anchor filed in the sheet has to leave it before it goes, and the symbol
 * is then filed again through an anchor that remains.
 */
#include "edit/SpannerAnchorFit.h"

#include "display/WindowSheet.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/Spanner.h"
#include "model/marks/SpannerAnchorRule.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasurePlaces.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The measure of an anchor: a repeat ending's stands in a measure, the
// others in a measure staff.
Measure* MeasureOfAnchor(DrawPatch* anchor) {
    // Repeat endings are tested first because they hang on the measure by another relation. Any
    // other anchor is followed through its measure staff, and a missing link gives null.
    if (auto* ending = dynamic_cast<MarkEndings*>(anchor)) return MeasureMeasureSymbolRel::GetMeasure(ending);
    auto* mark = dynamic_cast<StaffMeasureSymbol*>(anchor);
    MeasureStaff* cell = mark ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark) : nullptr;
    return cell ? DocMeasureStaffRel::GetMeasure(cell) : nullptr;
}

Page* PageOfAnchor(DrawPatch* anchor) {
    Measure* measure = MeasureOfAnchor(anchor);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

bool FitWith(const MeasurePlaces& places, Spanner* spanner, WindowSheet* sheet) {
    bool unfiled = false;
    const bool fitted = SpannerAnchorRule::Fit(spanner, places, [&](DrawPatch* anchor) {
        // Without a sheet the anchors are still laid; there is just nothing to take out. An anchor
        // that is not filed does not set `unfiled`, so the symbol is not filed again on its
        // account.
        if (!sheet || !sheet->Contains(anchor)) return;
        sheet->Remove(anchor, false, true);
        unfiled = true;
    });
    if (!unfiled) return fitted;
    // The anchors are asked for after the fit, so the list holds those the symbol has now.
    std::vector<DrawPatch*> anchors;
    spanner->GetAnchors(anchors);
    for (DrawPatch* anchor : anchors)
        if (PageOfAnchor(anchor) == sheet->GetPage()) {
            // The search ends at the first anchor on the sheet's page, whether or not it had to be
            // inserted. If no anchor stands on that page, the symbol stays out of the sheet.
            if (!sheet->Contains(anchor)) sheet->Insert(sheet->GetPage(), anchor, false);
            break;
        }
    return fitted;
}

void AddAnchoredIn(Measure* measure, std::vector<Spanner*>& spanners, std::unordered_set<Spanner*>& met) {
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
            auto* anchor = dynamic_cast<StaffSpannerMark*>(symbol);
            Spanner* spanner = anchor ? anchor->GetSpanner() : nullptr;
            // The insertion into `met` succeeds just the first time, which keeps each symbol
            // single while `spanners` keeps the order. The set is passed in so that a symbol
            // reaching over several measures is recognised in the later ones.
            if (spanner && met.insert(spanner).second) spanners.push_back(spanner);
        }
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
        auto* anchor = dynamic_cast<MarkEndings*>(symbol);
        Spanner* spanner = anchor ? EndingsMarkEndingsRel::GetEndings(anchor) : nullptr;
        if (spanner && met.insert(spanner).second) spanners.push_back(spanner);
    }
}

} // namespace

// Works out the places of the measures for this one symbol. For several symbols FitEach does that
// once for all of them.
bool SpannerAnchorFit::Fit(Document* document, Spanner* spanner, WindowSheet* sheet) {
    return FitWith(MeasurePlaces::Of(document), spanner, sheet);
}

// Finds the document by climbing from the first anchor through measure, system and page. With no
// anchors, or a first anchor outside a page, the answer is false and nothing is laid.
bool SpannerAnchorFit::Fit(Spanner* spanner, WindowSheet* sheet) {
    std::vector<DrawPatch*> anchors;
    spanner->GetAnchors(anchors);
    Page* page = anchors.empty() ? nullptr : PageOfAnchor(anchors.front());
    Document* document = page ? DocumentPageRel::GetDocument(page) : nullptr;
    return document && Fit(document, spanner, sheet);
}

void SpannerAnchorFit::FitEach(Document* document, const std::vector<Spanner*>& spanners,
                               WindowSheet* sheet) {
    if (spanners.empty()) return;
    const MeasurePlaces places = MeasurePlaces::Of(document);
    // The result of each fit is dropped, so a symbol that cannot be fitted does not stop the ones
    // after it.
    for (Spanner* spanner : spanners)
        FitWith(places, spanner, sheet);
}

// The symbols are gathered into a list before the first fit, so the walk over the score is
// finished when anchors begin to change.
void SpannerAnchorFit::FitEvery(Document* document, WindowSheet* sheet) {
    FitEach(document, AnchoredInScore(document), sheet);
}

std::vector<Spanner*> SpannerAnchorFit::AnchoredIn(const std::vector<Measure*>& measures) {
    std::vector<Spanner*> spanners;
    std::unordered_set<Spanner*> met;
    for (Measure* measure : measures)
        if (measure) AddAnchoredIn(measure, spanners, met);
    return spanners;
}

// Measures are gathered by page, system and measure, so the symbols come out in the order in which
// the score first meets an anchor of theirs.
std::vector<Spanner*> SpannerAnchorFit::AnchoredInScore(Document* document) {
    std::vector<Measure*> measures;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                measures.push_back(measure);
    return AnchoredIn(measures);
}

bool SpannerAnchorFit::AnyOffRule(Document* document) {
    const std::vector<Spanner*> spanners = AnchoredInScore(document);
    // Without symbols the places of the measures need not be worked out.
    if (spanners.empty()) return false;
    const MeasurePlaces places = MeasurePlaces::Of(document);
    // Fault answers null for a symbol that keeps the rule, and the search stops at the first one
    // that does not.
    return std::any_of(spanners.begin(), spanners.end(), [&](Spanner* spanner) {
        return SpannerAnchorRule::Fault(spanner, places) != nullptr;
    });
}
