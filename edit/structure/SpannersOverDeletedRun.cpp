#include "edit/structure/SpannersOverDeletedRun.h"

#include "display/WindowSheet.h"
#include "edit/SpannerAnchorFit.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Endings.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerAnchorRule.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/marks/Trillo.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasurePlaces.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

#include <optional>
#include <unordered_set>

namespace {

// The thousandths of a measure's usable width where its music starts and ends.
constexpr int32_t kMeasureStart = 0;
constexpr int32_t kMeasureEnd = 1000;

// Where the run lies in the score, and the measures on either side of it.
struct Gap {
    std::unordered_set<const Measure*> run;
    int lastPlace = -1;
    Measure* before = nullptr;
    Measure* after = nullptr;
    MeasurePlaces places;

    bool Holds(MeasureStaff* cell) const { return cell && run.count(DocMeasureStaffRel::GetMeasure(cell)); }
    bool After(MeasureStaff* cell) const {
        return cell && places.PlaceOf(DocMeasureStaffRel::GetMeasure(cell)) > lastPlace;
    }
};

MeasureStaff* CellOf(Measure* measure, DocStaff* docStaff) {
    if (!measure) return nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        if (DocMeasureStaffRel::GetDocStaff(cell) == docStaff) return cell;
    return nullptr;
}

// The points of the slur in the run go to the first measure after it when
// a point stands after it, else to the last measure before it; false,
// changing nothing, when no point stands outside the run.
bool KeepSlur(Slur* slur, const Gap& gap) {
    bool before = false, after = false, inRun = false;
    for (int k = 0; k < Slur::kPoints; ++k) {
        MeasureStaff* cell = slur->GetAnchor(k);
        if (gap.Holds(cell))
            inRun = true;
        else
            (gap.After(cell) ? after : before) = true;
    }
    if (!before && !after) return false;
    if (!inRun) return true;
    MeasureStaff* moved[Slur::kPoints] = {};
    for (int k = 0; k < Slur::kPoints; ++k) {
        if (!gap.Holds(slur->GetAnchor(k))) continue;
        moved[k] =
            CellOf(after ? gap.after : gap.before, DocMeasureStaffRel::GetDocStaff(slur->GetAnchor(k)));
        if (!moved[k]) return false;
    }
    for (int k = 0; k < Slur::kPoints; ++k)
        if (moved[k]) {
            slur->SetAnchor(k, moved[k]);
            slur->SetOffset(k, after ? kMeasureStart : kMeasureEnd, slur->GetOffset(k).v);
        }
    return true;
}

// The stored points of a line or hairpin at its first and last anchor.
template <class Line> void SetStartX(Line* line, int32_t x) {
    line->SetOffset({x, line->GetOffset().v});
}
template <class Line> void SetEndX(Line* line, int32_t x) {
    line->SetEndOffset({x, line->GetEndOffset().v});
}

// A line's or hairpin's start in the run goes to the start of the first
// measure after it, its end to the end of the last measure before it; false
// when both stand in the run.
template <class Line>
bool KeepLine(Line* line, const Gap& gap, void (*startX)(Line*, int32_t), void (*endX)(Line*, int32_t)) {
    std::vector<DrawPatch*> anchors;
    line->GetAnchors(anchors);
    if (anchors.empty()) return false;
    const auto cell = [](DrawPatch* anchor) {
        auto* mark = dynamic_cast<StaffMeasureSymbol*>(anchor);
        return mark ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark) : nullptr;
    };
    const bool startGoes = gap.Holds(cell(anchors.front()));
    const bool endGoes = gap.Holds(cell(anchors.back()));
    if (startGoes && endGoes) return false;
    if (startGoes) startX(line, kMeasureStart);
    if (endGoes) endX(line, kMeasureEnd);
    return true;
}

// A repeat ending stands over the measures of its anchors, which are its
// ends: it stays over those outside the run when it has any.
bool KeepEnding(Endings* endings, const Gap& gap) {
    for (MarkEndings* anchor : Children<EndingsMarkEndingsRel>(endings))
        if (!gap.run.count(MeasureMeasureSymbolRel::GetMeasure(anchor))) return true;
    return false;
}

// Whether the anchor stands in a measure of the run.
bool InRun(DrawPatch* anchor, const Gap& gap) {
    if (auto* ending = dynamic_cast<MarkEndings*>(anchor))
        return gap.run.count(MeasureMeasureSymbolRel::GetMeasure(ending)) != 0;
    auto* mark = dynamic_cast<StaffMeasureSymbol*>(anchor);
    return mark && gap.Holds(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark));
}

bool KeepSpanner(Spanner* spanner, const Gap& gap) {
    if (auto* endings = dynamic_cast<Endings*>(spanner)) return KeepEnding(endings, gap);
    if (auto* slur = dynamic_cast<Slur*>(spanner)) return KeepSlur(slur, gap);
    if (auto* hairpin = dynamic_cast<Hairpin*>(spanner))
        return hairpin->GetKind() == Hairpin::kCrescendo
                   ? KeepLine<Hairpin>(hairpin, gap, &SetStartX, &SetEndX)
                   : KeepLine<Hairpin>(hairpin, gap, &SetEndX, &SetStartX);
    if (auto* ottava = dynamic_cast<Ottava*>(spanner))
        return KeepLine<Ottava>(ottava, gap, &SetStartX, &SetEndX);
    if (auto* pedale = dynamic_cast<Pedale*>(spanner))
        return KeepLine<Pedale>(pedale, gap, &SetStartX, &SetEndX);
    if (auto* trillo = dynamic_cast<Trillo*>(spanner))
        return KeepLine<Trillo>(trillo, gap, &SetStartX, &SetEndX);
    return false;
}

} // namespace

std::vector<Spanner*> KeepSpannersOverDeletedRun(Document* document, WindowSheet* sheet,
                                                 const std::vector<Measure*>& run) {
    if (run.empty()) return {};
    Gap gap{{run.begin(), run.end()},
            -1,
            MeasureBefore(document, run.front()),
            MeasureAfter(document, run.back()),
            MeasurePlaces::Of(document)};
    gap.lastPlace = gap.places.PlaceOf(run.back());
    std::vector<Spanner*> kept;
    for (Spanner* spanner : SpannerAnchorFit::AnchoredIn(run)) {
        if (!KeepSpanner(spanner, gap)) continue;
        std::vector<DrawPatch*> anchors;
        spanner->GetAnchors(anchors);
        for (DrawPatch* anchor : anchors) {
            if (!InRun(anchor, gap)) continue;
            if (sheet && sheet->Contains(anchor)) sheet->Remove(anchor, false, true);
            SpannerAnchorRule::TakeOff(anchor);
        }
        kept.push_back(spanner);
    }
    return kept;
}
