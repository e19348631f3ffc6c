/*
 * Keeps the anchors of a spanning symbol in step with the stretch of score it covers: one per
 * touched staff in each measure from its first end to its last, or one per measure for a repeat
 * ending. Checking and fitting both derive the wanted places from the symbol first, from a slur's
 * four points or from the existing anchors of the other kinds, and compare the anchors in list
 * order with them. An empty wanted list means the ends cannot be placed; the check then reports it
 * and the fit changes nothing. Taking off a single anchor is independent of this and leaves the
 * symbol's other anchors alone.
 */
#include "model/marks/SpannerAnchorRule.h"

#include "model/marks/Endings.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/Trillo.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/MeasurePlaces.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

// A kind of spanning symbol by the relation that holds its anchors.
template <class Relation> struct AnchorKind {
    using Rel = Relation;
    using Symbol = typename SpannerAnchors<Relation>::Symbol;
    using Anchor = typename SpannerAnchors<Relation>::Anchor;
};

// Runs `visit` with the symbol's kind and the symbol as that kind; `none`
// for a symbol of no kind that stands on staves.
template <class Result, class Visit> Result WithKind(Spanner* spanner, Result none, Visit visit) {
    // The kind passed along is an empty value that carries only types, from which the visitor
    // picks its relation. A null spanner fails every cast and so ends at `none` too.
    if (auto* slur = dynamic_cast<Slur*>(spanner)) return visit(AnchorKind<SlurMarkSlurRel>{}, slur);
    if (auto* hairpin = dynamic_cast<Hairpin*>(spanner))
        return visit(AnchorKind<HairpinMarkHairpinRel>{}, hairpin);
    if (auto* ottava = dynamic_cast<Ottava*>(spanner))
        return visit(AnchorKind<OttavaMarkOttavaRel>{}, ottava);
    if (auto* pedale = dynamic_cast<Pedale*>(spanner))
        return visit(AnchorKind<PedaleMarkPedaleRel>{}, pedale);
    if (auto* trillo = dynamic_cast<Trillo*>(spanner))
        return visit(AnchorKind<TrilloMarkTrilloRel>{}, trillo);
    return none;
}

// The staves a symbol touches and the measures its ends stand in.
struct Ends {
    // Distinct, in the order first met; the front one leads the walk in CellsOver.
    std::vector<DocStaff*> staves;
    // One entry per end, in no fixed order and with repeats; only the earliest and latest matter
    // later.
    std::vector<Measure*> measures;
};

// Adds one end. False when there is no measure staff, or when it lacks its staff or measure;
// nothing has been added then, since both are looked up before either list is touched.
bool AddEnd(Ends& ends, MeasureStaff* cell) {
    DocStaff* docStaff = cell ? DocMeasureStaffRel::GetDocStaff(cell) : nullptr;
    Measure* measure = cell ? DocMeasureStaffRel::GetMeasure(cell) : nullptr;
    if (!docStaff || !measure) return false;
    if (std::find(ends.staves.begin(), ends.staves.end(), docStaff) == ends.staves.end())
        ends.staves.push_back(docStaff);
    ends.measures.push_back(measure);
    return true;
}

// A slur's four points.
std::optional<Ends> EndsOf(Slur* slur) {
    Ends ends;
    // One point that cannot be placed voids the whole result. Points in measures 4, 4, 5 and 6 on
    // one staff give one staff and four measure entries.
    for (int k = 0; k < Slur::kPoints; ++k)
        if (!AddEnd(ends, slur->GetAnchor(k))) return std::nullopt;
    return ends;
}

// A line's or hairpin's anchors, on the staff of its first.
template <class Symbol> std::optional<Ends> EndsOf(Symbol* symbol) {
    // Only the first anchor decides the staff. Later ones contribute just their measures, so an
    // anchor on another staff widens the range but adds no staff. An anchor outside any measure
    // staff voids the result, as does a symbol without anchors.
    Ends ends;
    std::vector<DrawPatch*> anchors;
    symbol->GetAnchors(anchors);
    for (DrawPatch* anchor : anchors) {
        auto* mark = dynamic_cast<StaffMeasureSymbol*>(anchor);
        MeasureStaff* cell = mark ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark) : nullptr;
        if (!cell) return std::nullopt;
        Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
        if (!measure) return std::nullopt;
        if (ends.staves.empty()) {
            DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(cell);
            if (!docStaff) return std::nullopt;
            ends.staves.push_back(docStaff);
        }
        ends.measures.push_back(measure);
    }
    if (ends.staves.empty()) return std::nullopt;
    return ends;
}

// The measure staff of each touched staff in every measure from the first
// end's to the last end's, walked along the first touched staff's measure
// staves; empty when that walk leaves the score or the score's order.
std::vector<MeasureStaff*> CellsOver(const Ends& ends, const MeasurePlaces& places) {
    // The range comes from the measures' places in the score, not from the order of the ends: ends
    // at places 7, 5 and 6 give first 5 and last 7.
    Measure* first = nullptr;
    Measure* last = nullptr;
    for (Measure* measure : ends.measures) {
        const int place = places.PlaceOf(measure);
        if (place < 0) return {};
        if (!first || place < places.PlaceOf(first)) first = measure;
        if (!last || place > places.PlaceOf(last)) last = measure;
    }
    if (!first) return {};
    const int lastPlace = places.PlaceOf(last);
    MeasureStaff* cell = nullptr;
    // Finds where the leading staff enters the range. If the first measure has no measure staff
    // for it, the cell stays null, the walk below never runs and the result is empty.
    for (MeasureStaff* each : LinkedChildrenOf<MeasureMeasureStaffRel>(first))
        if (DocMeasureStaffRel::GetDocStaff(each) == ends.staves.front()) {
            cell = each;
            break;
        }
    std::vector<MeasureStaff*> cells;
    int previous = -1;
    for (; cell; cell = DocMeasureStaffRel::NextMeasureStaff(cell)) {
        Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
        const int place = measure ? places.PlaceOf(measure) : -1;
        // Places must rise strictly and stay within the range, which also guarantees that the walk
        // ends, even if the links ran in a circle. A measure without a place gives -1 and fails
        // here, as the previous place starts at -1.
        if (place <= previous || place > lastPlace) return {};
        previous = place;
        // Collects this measure's wanted cells in the order of the measure's own list, not in that
        // of the touched staves. That order is part of the score order the anchors are compared
        // with. Only the first measure staff of a staff counts.
        std::vector<DocStaff*> found;
        for (MeasureStaff* each : LinkedChildrenOf<MeasureMeasureStaffRel>(measure)) {
            DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(each);
            if (std::find(ends.staves.begin(), ends.staves.end(), docStaff) == ends.staves.end() ||
                std::find(found.begin(), found.end(), docStaff) != found.end())
                continue;
            found.push_back(docStaff);
            cells.push_back(each);
        }
        // Every touched staff must be present in every measure, so a range of three measures on
        // two staves yields exactly six cells or none.
        if (found.size() != ends.staves.size()) return {};
        if (measure == last) return cells;
    }
    // The leading staff's chain ran out before the last measure, so the partial list is dropped.
    return {};
}

// For a slur the plain overload of EndsOf wins over the template, so its points count and not its
// marks. Unplaceable ends and a broken walk both come out as an empty list, the one sign the
// callers test.
template <class Symbol> std::vector<MeasureStaff*> WantedOf(Symbol* symbol, const MeasurePlaces& places) {
    const std::optional<Ends> ends = EndsOf(symbol);
    return ends ? CellsOver(*ends, places) : std::vector<MeasureStaff*>{};
}

template <class Anchor> MeasureStaff* CellOf(Anchor* anchor) {
    return MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor);
}

// Set lookups keep the check linear in the number of anchors.
template <class Rel>
const char* FaultOf(typename AnchorKind<Rel>::Symbol* symbol, const MeasurePlaces& places) {
    const std::vector<MeasureStaff*> wanted = WantedOf(symbol, places);
    if (wanted.empty()) return "a spanning symbol whose ends do not stand in the score";
    const std::unordered_set<MeasureStaff*> wantedSet(wanted.begin(), wanted.end());
    std::vector<MeasureStaff*> cells;
    std::unordered_set<MeasureStaff*> held;
    // Staves that hold at least one anchor; they decide which of the two messages a missing anchor
    // gets.
    std::unordered_set<DocStaff*> staves;
    for (auto* anchor : SpannerAnchors<Rel>::All(symbol)) {
        MeasureStaff* cell = CellOf(anchor);
        // An anchor with no measure staff gives null, which is never among the wanted cells, so it
        // is reported here as well.
        if (!wantedSet.count(cell))
            return "a spanning symbol with an anchor outside the measure staves it spans";
        if (!held.insert(cell).second) return "a spanning symbol with two anchors in one measure staff";
        cells.push_back(cell);
        staves.insert(DocMeasureStaffRel::GetDocStaff(cell));
    }
    for (MeasureStaff* cell : wanted)
        if (!held.count(cell))
            return staves.count(DocMeasureStaffRel::GetDocStaff(cell))
                       ? "a spanning symbol without an anchor in a measure staff between its ends"
                       : "a spanning symbol without anchors on a staff it touches";
    // By now the anchors' cells are distinct, all wanted and complete, so a difference can only be
    // one of order.
    if (cells != wanted) return "a spanning symbol whose anchors are out of score order";
    return nullptr;
}

template <class Rel>
bool FitOf(typename AnchorKind<Rel>::Symbol* symbol, const MeasurePlaces& places,
           const SpannerAnchorRule::Leaving& leaving) {
    using Anchor = typename AnchorKind<Rel>::Anchor;
    // Must be worked out before any unlinking, because for lines and hairpins the range is read
    // from the anchors themselves.
    const std::vector<MeasureStaff*> wanted = WantedOf(symbol, places);
    if (wanted.empty()) return false;
    const std::vector<Anchor*> anchors = SpannerAnchors<Rel>::All(symbol);
    if (anchors.size() == wanted.size() &&
        std::equal(anchors.begin(), anchors.end(), wanted.begin(),
                   [](Anchor* anchor, MeasureStaff* cell) { return CellOf(anchor) == cell; }))
        return true;
    // The first anchor in each measure staff is kept there; the others go.
    std::unordered_map<MeasureStaff*, Anchor*> kept;
    std::vector<Anchor*> left;
    for (Anchor* anchor : anchors)
        if (!CellOf(anchor) || !kept.emplace(CellOf(anchor), anchor).second) left.push_back(anchor);
    // The anchors in their new order. With cells A, B, C wanted and anchors a1 and a2 in A and a3
    // in D, this becomes a1, a new one in B, a new one in C; a2 and then a3 leave.
    std::vector<Anchor*> laid;
    for (MeasureStaff* cell : wanted) {
        const auto found = kept.find(cell);
        if (found != kept.end()) {
            laid.push_back(found->second);
            // Erasing what is used leaves in the map only anchors outside the span, which the loop
            // further down picks out.
            kept.erase(found);
            continue;
        }
        auto* anchor = new Anchor();
        MeasureStaffMeasStaffSymRel::Link(cell, anchor);
        laid.push_back(anchor);
    }
    // Those kept in a measure staff the symbol no longer spans go too, in
    // the anchors' order.
    for (Anchor* anchor : anchors)
        if (const auto found = kept.find(CellOf(anchor)); found != kept.end() && found->second == anchor)
            left.push_back(anchor);
    // All anchors come off before any goes back on, so that linking follows the laid order and new
    // anchors can stand between old ones. The loop runs over a copied list, which unlinking does
    // not disturb.
    for (Anchor* anchor : anchors)
        Rel::Unlink(anchor);
    for (Anchor* anchor : laid)
        Rel::Link(symbol, anchor);
    // The callback sees the anchor already off the symbol but still in its measure staff, if it
    // had one. The anchor is deleted right after, so the callback must not keep the pointer.
    for (Anchor* anchor : left) {
        if (leaving) leaving(anchor);
        if (CellOf(anchor)) MeasureStaffMeasStaffSymRel::Unlink(anchor);
        delete anchor;
    }
    return true;
}

// A repeat ending's anchors and their measures.
using EndingAnchors = SpannerAnchors<EndingsMarkEndingsRel>;

Measure* MeasureOfEndingAnchor(MarkEndings* anchor) {
    return MeasureMeasureSymbolRel::GetMeasure(anchor);
}

std::vector<Measure*> WantedMeasuresOf(Endings* endings, const MeasurePlaces& places) {
    // Both stay empty for an ending without anchors. Anchors at places 6 and 4 give first 4 and
    // last 6, hence the measures at 4, 5 and 6. One anchor without a place voids the whole result.
    std::optional<int> first, last;
    for (MarkEndings* anchor : EndingAnchors::All(endings)) {
        Measure* measure = MeasureOfEndingAnchor(anchor);
        const int place = measure ? places.PlaceOf(measure) : -1;
        if (place < 0) return {};
        first = std::min(first.value_or(place), place);
        last = std::max(last.value_or(place), place);
    }
    std::vector<Measure*> measures;
    if (!first) return measures;
    for (int place = *first; place <= *last; ++place)
        measures.push_back(places.MeasureAt(place));
    return measures;
}

const char* EndingsFault(Endings* endings, const MeasurePlaces& places) {
    const std::vector<Measure*> wanted = WantedMeasuresOf(endings, places);
    if (wanted.empty()) return "a repeat ending whose anchors do not stand in the score";
    std::vector<Measure*> measures;
    std::unordered_set<Measure*> held;
    for (MarkEndings* anchor : EndingAnchors::All(endings)) {
        Measure* measure = MeasureOfEndingAnchor(anchor);
        if (!held.insert(measure).second) return "a repeat ending with two anchors in one measure";
        measures.push_back(measure);
    }
    // The range is drawn from these same anchors, so none can lie outside it; with duplicates
    // ruled out above, a different count means a gap.
    if (measures.size() != wanted.size())
        return "a repeat ending without an anchor in a measure between its ends";
    if (measures != wanted) return "a repeat ending whose anchors are out of score order";
    return nullptr;
}

// A new anchor at its ordered place among the measure's symbols.
MarkEndings* NewEndingAnchorIn(Measure* measure) {
    // Climbs from the measure to its page; a missing parent leaves the levels above it null in the
    // coordinate.
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    auto* anchor = new MarkEndings();
    MeasureMeasureSymbolRel::Insert(
        nullptr, MeasureCrd(page ? DocumentPageRel::GetDocument(page) : nullptr, page, system, measure),
        anchor);
    return anchor;
}

bool FitEndings(Endings* endings, const MeasurePlaces& places, const SpannerAnchorRule::Leaving& leaving) {
    const std::vector<Measure*> wanted = WantedMeasuresOf(endings, places);
    if (wanted.empty()) return false;
    const std::vector<MarkEndings*> anchors = EndingAnchors::All(endings);
    if (anchors.size() == wanted.size() &&
        std::equal(anchors.begin(), anchors.end(), wanted.begin(), [](MarkEndings* anchor, Measure* measure) {
            return MeasureOfEndingAnchor(anchor) == measure;
        }))
        return true;
    // The first anchor in each measure is kept there; the others go.
    std::unordered_map<Measure*, MarkEndings*> kept;
    // Holds only duplicates: the wanted range covers every anchor's measure, so unlike in FitOf
    // there is no group outside the span to collect.
    std::vector<MarkEndings*> left;
    for (MarkEndings* anchor : anchors)
        if (!kept.emplace(MeasureOfEndingAnchor(anchor), anchor).second) left.push_back(anchor);
    std::vector<MarkEndings*> laid;
    for (Measure* measure : wanted) {
        const auto found = kept.find(measure);
        laid.push_back(found != kept.end() ? found->second : NewEndingAnchorIn(measure));
    }
    for (MarkEndings* anchor : anchors)
        EndingsMarkEndingsRel::Unlink(anchor);
    for (MarkEndings* anchor : laid)
        EndingsMarkEndingsRel::Link(endings, anchor);
    // Each of these is known to stand in a measure, since an anchor without one would have emptied
    // the wanted list, so it is unlinked without a test.
    for (MarkEndings* anchor : left) {
        if (leaving) leaving(anchor);
        MeasureMeasureSymbolRel::Unlink(anchor);
        delete anchor;
    }
    return true;
}

} // namespace

std::vector<Measure*> SpannerAnchorRule::WantedMeasures(Endings* endings, const MeasurePlaces& places) {
    return WantedMeasuresOf(endings, places);
}

// Empty for a repeat ending too, whose anchors stand in measures and not on staves; WantedMeasures
// serves that kind.
std::vector<MeasureStaff*> SpannerAnchorRule::WantedCells(Spanner* spanner, const MeasurePlaces& places) {
    return WithKind(spanner, std::vector<MeasureStaff*>{},
                    [&](auto, auto* symbol) { return WantedOf(symbol, places); });
}

const char* SpannerAnchorRule::Fault(Spanner* spanner, const MeasurePlaces& places) {
    // Repeat endings must be caught first: WithKind does not know them and would answer null,
    // which means no fault.
    if (auto* endings = dynamic_cast<Endings*>(spanner)) return EndingsFault(endings, places);
    return WithKind(spanner, static_cast<const char*>(nullptr), [&](auto kind, auto* symbol) {
        using Rel = typename decltype(kind)::Rel;
        return FaultOf<Rel>(symbol, places);
    });
}

// True when the anchors match on return, whether or not anything had to change; false when the
// wanted places cannot be found or the kind is unknown, with all anchors left as they were.
bool SpannerAnchorRule::Fit(Spanner* spanner, const MeasurePlaces& places, const Leaving& leaving) {
    if (auto* endings = dynamic_cast<Endings*>(spanner)) return FitEndings(endings, places, leaving);
    return WithKind(spanner, false, [&](auto kind, auto* symbol) {
        using Rel = typename decltype(kind)::Rel;
        return FitOf<Rel>(symbol, places, leaving);
    });
}

// Unlinks the anchor from its place and its symbol, then deletes it. Each link is tested first, so
// an anchor attached on one side only, or on neither, can be passed. The symbol itself stays, even
// when this was its last anchor.
void SpannerAnchorRule::TakeOff(DrawPatch* anchor) {
    if (auto* mark = dynamic_cast<MarkEndings*>(anchor)) {
        if (MeasureMeasureSymbolRel::GetMeasure(mark)) MeasureMeasureSymbolRel::Unlink(mark);
        if (EndingsMarkEndingsRel::GetEndings(mark)) EndingsMarkEndingsRel::Unlink(mark);
        delete mark;
        return;
    }
    auto* staffAnchor = dynamic_cast<StaffMeasureSymbol*>(anchor);
    // Anything that is neither kind of anchor is left as it is and not deleted.
    if (!staffAnchor) return;
    if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(staffAnchor))
        MeasureStaffMeasStaffSymRel::Unlink(staffAnchor);
    if (auto* mark = dynamic_cast<MarkSlur*>(anchor)) {
        if (SlurMarkSlurRel::GetSlur(mark)) SlurMarkSlurRel::Unlink(mark);
    } else if (auto* mark = dynamic_cast<MarkHairpin*>(anchor)) {
        if (HairpinMarkHairpinRel::GetHairpin(mark)) HairpinMarkHairpinRel::Unlink(mark);
    } else if (auto* mark = dynamic_cast<MarkOttava*>(anchor)) {
        if (OttavaMarkOttavaRel::GetOttava(mark)) OttavaMarkOttavaRel::Unlink(mark);
    } else if (auto* mark = dynamic_cast<MarkPedale*>(anchor)) {
        if (PedaleMarkPedaleRel::GetPedale(mark)) PedaleMarkPedaleRel::Unlink(mark);
    } else if (auto* mark = dynamic_cast<MarkTrillo*>(anchor)) {
        if (TrilloMarkTrilloRel::GetTrillo(mark)) TrilloMarkTrilloRel::Unlink(mark);
    }
    delete staffAnchor;
}
