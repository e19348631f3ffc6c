/*
 * Turns the marks held by one measure staff into a flat list of horizontal places, each with a
 * callback that writes a new x back into the mark. Symbols that carry their own offset are listed
 * as they are met; spanner anchors are followed to their spanner, which is collected once and then
 * adds the ends or points that lie in this measure staff. The callbacks hold plain pointers to the
 * marks, so a list may be used only while those marks exist. Listing changes nothing in the score;
 * the marks move when a callback is called.
 */
#include "edit/notes/MarkPlaces.h"

#include "model/marks/Hairpin.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/marks/Trillo.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"

#include <algorithm>
#include <utility>

namespace {

// The measure staves of a spanning symbol's first and last anchor, read
// without the consistency checks of its own accessors: the places are read
// in the middle of edits.
template <class Rel>
std::pair<MeasureStaff*, MeasureStaff*> EndCells(typename SpannerAnchors<Rel>::Symbol* symbol) {
    const auto anchors = SpannerAnchors<Rel>::All(symbol);
    // The null pair matches no real measure staff, so a symbol without anchors adds no place. With
    // a single anchor, front and back are the same, and both ends fall in the same measure staff.
    if (anchors.empty()) return {nullptr, nullptr};
    return {MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchors.front()),
            MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchors.back())};
}

// The start and end points of a line or hairpin stored as GetOffset and
// GetEndOffset, each where its end's measure staff is this one.
template <class Line>
void AddStoredEnds(Line* line, const MeasureStaff* first, const MeasureStaff* last,
                   const MeasureStaff* measureStaff, std::vector<MarkPlace>& places) {
    // The two tests are independent: a line that starts and ends in this measure staff gives two
    // places, one that only passes through gives none.
    if (first == measureStaff)
        places.push_back({line->GetOffset().h,
                          [line](int32_t x) {
                              // The height is read when the callback runs, so a height changed
                              // since the listing is kept.
                              line->SetOffset({x, line->GetOffset().v});
                          },
                          line});
    if (last == measureStaff)
        places.push_back({line->GetEndOffset().h,
                          [line](int32_t x) {
                              line->SetEndOffset({x, line->GetEndOffset().v});
                          },
                          line});
}

template <class Rel, class Line>
void AddLineEnds(Line* line, MeasureStaff* measureStaff, std::vector<MarkPlace>& places) {
    const auto [first, last] = EndCells<Rel>(line);
    AddStoredEnds(line, first, last, measureStaff, places);
}

// A hairpin's apex stands at its first anchor for a crescendo, at its last
// for a diminuendo; its leg end at the other.
void AddHairpinEnds(Hairpin* hairpin, MeasureStaff* measureStaff, std::vector<MarkPlace>& places) {
    auto [first, last] = EndCells<HairpinMarkHairpinRel>(hairpin);
    // AddStoredEnds pairs GetOffset with the first cell it is given. For a diminuendo anchored
    // from cell A to cell B the swap passes B first, so the apex is listed in B and the leg end in
    // A.
    if (hairpin->GetKind() != Hairpin::kCrescendo) std::swap(first, last);
    AddStoredEnds(hairpin, first, last, measureStaff, places);
}

void AddSlurPoints(Slur* slur, MeasureStaff* measureStaff, std::vector<MarkPlace>& places) {
    // Each point has its own anchor, so the points of one slur can be spread over several measure
    // staves, and each is listed only in its own.
    for (int k = 0; k < Slur::kPoints; ++k)
        if (slur->GetAnchor(k) == measureStaff)
            places.push_back({slur->GetOffset(k).h,
                              [slur, k](int32_t x) { slur->SetOffset(k, x, slur->GetOffset(k).v); }, slur});
}

void AddSpannerPlaces(Spanner* spanner, MeasureStaff* measureStaff, std::vector<MarkPlace>& places) {
    if (auto* slur = dynamic_cast<Slur*>(spanner))
        AddSlurPoints(slur, measureStaff, places);
    else if (auto* hairpin = dynamic_cast<Hairpin*>(spanner))
        AddHairpinEnds(hairpin, measureStaff, places);
    else if (auto* ottava = dynamic_cast<Ottava*>(spanner))
        AddLineEnds<OttavaMarkOttavaRel>(ottava, measureStaff, places);
    else if (auto* pedale = dynamic_cast<Pedale*>(spanner))
        AddLineEnds<PedaleMarkPedaleRel>(pedale, measureStaff, places);
    else if (auto* trillo = dynamic_cast<Trillo*>(spanner))
        AddLineEnds<TrilloMarkTrilloRel>(trillo, measureStaff, places);
}

// Adds the place of a mark of the measure staff that stands by its own
// place; false for any other symbol.
bool AddOwnPlace(StaffMeasureSymbol* symbol, std::vector<MarkPlace>& places) {
    if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
        Point at;
        mark->GetOffset(at);
        // Unlike the line ends, the height is captured here at listing time, and the callback
        // writes that value back with the new x.
        places.push_back({at.h, [mark, y = at.v](int32_t x) { mark->SetOffset(x, y); }, mark});
    } else if (auto* text = dynamic_cast<MeasureStaffText*>(symbol)) {
        Point at;
        text->GetOffset(at);
        places.push_back({at.h, [text, y = at.v](int32_t x) { text->SetOffset(x, y); }, text});
    } else if (auto* sign = dynamic_cast<SimboliVari*>(symbol)) {
        Point at;
        sign->GetOffset(at);
        places.push_back({at.h, [sign, y = at.v](int32_t x) { sign->SetOffset(x, y); }, sign});
    } else if (auto* arpeggio = dynamic_cast<Arpeggio*>(symbol)) {
        // Both ends are listed with the same mark pointer and with leads set, and each callback
        // moves its own end only, so shifting the whole arpeggio takes both calls.
        places.push_back({arpeggio->GetTopPoint().h,
                          [arpeggio](int32_t x) {
                              arpeggio->SetTopPoint({x, arpeggio->GetTopPoint().v});
                          },
                          arpeggio, true});
        places.push_back({arpeggio->GetBottomPoint().h,
                          [arpeggio](int32_t x) {
                              arpeggio->SetBottomPoint({x, arpeggio->GetBottomPoint().v});
                          },
                          arpeggio, true});
    } else {
        return false;
    }
    return true;
}

} // namespace

std::vector<MarkPlace> MarkPlacesOf(MeasureStaff* measureStaff) {
    std::vector<MarkPlace> places;
    std::vector<Spanner*> spanners;
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        if (AddOwnPlace(symbol, places)) continue;
        auto* anchor = dynamic_cast<StaffSpannerMark*>(symbol);
        Spanner* spanner = anchor ? anchor->GetSpanner() : nullptr;
        // Several anchors of one spanner can stand in the same measure staff. Without this test
        // its ends would be listed once per anchor, and a caller shifting each place by an amount
        // would shift them repeatedly.
        if (spanner && std::find(spanners.begin(), spanners.end(), spanner) == spanners.end())
            spanners.push_back(spanner);
    }
    for (Spanner* spanner : spanners)
        AddSpannerPlaces(spanner, measureStaff, places);
    return places;
}

// Stops at the first match and builds no callbacks. The types tested here must stay in step with
// AddOwnPlace; a spanner anchor counts by its type alone, without being followed to its spanner.
bool HoldsPlacedMark(MeasureStaff* measureStaff) {
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (dynamic_cast<Dinamiche*>(symbol) || dynamic_cast<MeasureStaffText*>(symbol) ||
            dynamic_cast<SimboliVari*>(symbol) || dynamic_cast<Arpeggio*>(symbol) ||
            dynamic_cast<StaffSpannerMark*>(symbol))
            return true;
    return false;
}
