#include "edit/structure/MultiMeasureRests.h"

#include "display/WindowSheet.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/KeySignaturePatch.h"
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/RestDrawingCarry.h"
#include "edit/structure/StructureDestruction.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/graphics/GraphicObj.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/MultiPause.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool gExpanded = false;

bool IsMultiMeasure(Measure* measure) {
    return dynamic_cast<MultiMeasure*>(measure) != nullptr;
}

int8_t KeyOfInMultiMeasureRests(ClafSignature* signature) {
    return signature ? signature->GetKey() : 0;
}

// A run of empty measures, kept by its measures (which outlive every merge
// before theirs) and the number of measures it holds.
struct RestRun {
    Measure* first;
    Measure* last;
    int16_t count;
};

// The runs of the document in order: each from a measure that may start one
// through every following measure that may join it; single measures are not runs.
std::vector<RestRun> FindRestRuns(Document* document) {
    const std::vector<Measure*> measures = DocumentMeasures(document);
    std::vector<RestRun> runs;
    size_t start = 0;
    while (start < measures.size()) {
        if (!IsRestRunStart(document, measures[start])) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end + 1 < measures.size() && CanJoinRestRun(document, measures[start], measures[end + 1]))
            ++end;
        if (end > start)
            runs.push_back({measures[start], measures[end], static_cast<int16_t>(end - start + 1)});
        start = end + 1;
    }
    return runs;
}

// Every measure of the run but the first goes; the first takes the run's end barline.
void MergeRestRun(GraphicPort* port, WindowSheet* sheet, Document* document, const RestRun& run) {
    run.first->SetRightBarline(run.last->GetRightBarline());
    DeleteMeasures(port, sheet, document, static_cast<int16_t>(run.count - 1),
                   static_cast<int16_t>(run.first->GetNumber() + 1));
    ShiftSystemsToLeftMargin(document);
    UpdateFirstSystemIndents(port, document);
}

void MoveTimeElements(Measure* from, Measure* to) {
    for (TimeElement* element : CollectChildren<MeasureTimeElementRel>(from)) {
        MeasureTimeElementRel::Unlink(from, element);
        if (auto* on = dynamic_cast<TimeOn*>(element))
            MeasureTimeElementRel::InsertTimeOn(to, on);
        else if (auto* off = dynamic_cast<TimeOff*>(element))
            MeasureTimeElementRel::InsertTimeOff(to, off);
        else if (auto* tempo = dynamic_cast<Tempo*>(element))
            MeasureTimeElementRel::InsertTempo(to, tempo);
    }
}

// Scales the x of both points of every drawing on the measure's staves by
// numerator / denominator. A multi-measure rest of n stands for n measures of
// equal share, so that a drawing keeps its place over the bars it was drawn
// over when the rest becomes its first measure (n / 1) and when that measure
// becomes a rest again (1 / n).
void ScaleDrawings(Measure* measure, int64_t numerator, int64_t denominator) {
    if (denominator <= 0 || numerator == denominator) return;
    const auto scaled = [&](int32_t x) {
        return static_cast<int32_t>(std::clamp<int64_t>(x * numerator / denominator, INT32_MIN, INT32_MAX));
    };
    for (GraphicObj* drawing : RestDrawingCarry::DrawingsOn(measure)) {
        const Point first = drawing->GetFirst();
        const Point second = drawing->GetSecond();
        drawing->SetFirst(Point{scaled(first.h), first.v});
        drawing->SetSecond(Point{scaled(second.h), second.v});
    }
}

// The measure's playback anchors, measure symbols and measure staves move to
// the replacement, which takes its place in the system; the emptied measure
// is freed.
void TakePlace(WindowSheet* sheet, Measure* measure, Measure* replacement) {
    MoveTimeElements(measure, replacement);
    for (MeasureSymbol* symbol : CollectChildren<MeasureMeasureSymbolRel>(measure)) {
        MeasureMeasureSymbolRel::Unlink(symbol);
        MeasureMeasureSymbolRel::Link(replacement, symbol);
    }
    for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(measure)) {
        DocMeasureStaffRel::UnlinkFromMeasure(cell);
        DocMeasureStaffRel::LinkToMeasure(replacement, cell);
    }
    System* system = SystemMeasureRel::GetSystem(measure);
    SystemMeasureRel::Cursor cursor;
    cursor.SetChild(SystemMeasureRel::Member::PartOf(measure));
    Measure* previous = SystemMeasureRel::Member::ObjectOf(cursor.Previous());
    if (sheet) sheet->Remove(measure, sheet->Contains(measure), true);
    SystemMeasureRel::Unlink(measure);
    SystemMeasureRel::InsertAfter(system, replacement, previous);
    delete measure;
}

} // namespace

bool MultiMeasureRestsWereExpanded() {
    return gExpanded;
}

bool IsRestRunStart(Document*, Measure* measure) {
    return !IsMultiMeasure(measure) && !HoldsMarkings(measure) && !HasClefChange(measure) &&
           measure->GetLeftBarline() == 0 && measure->GetRightBarline() == 0;
}

bool HasClefChange(Measure* measure) {
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (dynamic_cast<MovingClaf*>(symbol)) return true;
    return false;
}

bool KeyInForceDiffers(Measure* first, Measure* candidate) {
    const std::vector<MeasureStaff*> from = CollectChildren<MeasureMeasureStaffRel>(first);
    const std::vector<MeasureStaff*> to = CollectChildren<MeasureMeasureStaffRel>(candidate);
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        ClafSignature* a = KeySignatureInForceAt(from[i]);
        ClafSignature* b = KeySignatureInForceAt(to[i]);
        if (a && b ? a->GetKey() != b->GetKey() : KeyOfInMultiMeasureRests(a ? a : b) != 0) return true;
    }
    return false;
}

// Whether the measure holds something a merge would delete: a measure symbol
// (an ending's anchor, a coda) or, on a staff, anything but the clef, key and
// time signatures that a system start shows again and the drawings, which the
// rest keeps (a text, a dynamic, a spanner's anchor).
bool HoldsMarkings(Measure* measure) {
    if (Children<MeasureMeasureSymbolRel>(measure).Next()) return true;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (!dynamic_cast<Claf*>(symbol) && !dynamic_cast<ClafSignature*>(symbol) &&
                !dynamic_cast<TimeSignature*>(symbol) && !dynamic_cast<GraphicObj*>(symbol))
                return true;
    return false;
}

bool HoldsDrawings(Measure* measure) {
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (dynamic_cast<GraphicObj*>(symbol)) return true;
    return false;
}

bool MeterDiffers(Measure* first, Measure* candidate) {
    return first->GetBeats() != candidate->GetBeats() || first->GetBeatUnit() != candidate->GetBeatUnit();
}

bool BarlineBlocksRestRun(Document* document, Measure* candidate) {
    if (candidate->GetLeftBarline() != 0) return true;
    // The document's last measure may end the run with its final barline.
    return candidate->GetRightBarline() != 0 && DocumentMeasures(document).back() != candidate;
}

bool ShowsKeyOrMeterChange(Document* document, Measure* measure) {
    return ShowsMeterChange(document, measure) || ShowsKeyChange(document, measure);
}

bool ShowsKeyChange(Document* document, Measure* measure) {
    // The opening key is no change.
    Measure* previous = MeasureBefore(document, measure);
    return previous && KeyInForceDiffers(previous, measure);
}

bool ShowsMeterChange(Document* document, Measure* measure) {
    // The opening time signature is no change.
    Measure* previous = MeasureBefore(document, measure);
    return previous && (FindTimeSignature(measure) || MeterDiffers(previous, measure));
}

bool CarriesMarking(Document* document, Measure* measure) {
    return HoldsMarkings(measure) || HasClefChange(measure) || ShowsKeyOrMeterChange(document, measure);
}

bool CanJoinRestRun(Document* document, Measure* first, Measure* candidate) {
    return !IsMultiMeasure(candidate) && !CarriesMarking(document, candidate) && !HoldsDrawings(candidate) &&
           !KeyInForceDiffers(first, candidate) && !MeterDiffers(first, candidate) &&
           !BarlineBlocksRestRun(document, candidate);
}

MultiMeasure* ReplaceWithMultiMeasure(GraphicPort* port, WindowSheet* sheet, Document* document,
                                      Measure* measure, int32_t count) {
    auto* rest = new MultiMeasure(measure, count);
    ScaleDrawings(measure, 1, count);
    TakePlace(sheet, measure, rest);
    for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(rest)) {
        MeasureStaffMeasStaffSymRel::Link(cell, new MultiPause());
        for (Voice* voice : CollectChildren<MeasureStaffVoiceRel>(cell))
            DestroyVoice(port, sheet, document, voice);
    }
    return rest;
}

Measure* ReplaceMultiMeasureWithMeasure(WindowSheet* sheet, Document* document, MultiMeasure* rest) {
    auto* measure = new Measure(0);
    measure->SetLeft(rest->GetLeft());
    measure->SetRight(rest->GetRight());
    measure->SetLeftBarConnection(rest->GetLeftBarConnection());
    measure->SetRightBarConnection(rest->GetRightBarConnection());
    measure->SetNumber(rest->GetNumber());
    measure->SetNaturalWidth(rest->GetNaturalWidth());
    measure->SetBeats(rest->GetBeats());
    measure->SetBeatUnit(rest->GetBeatUnit());
    measure->SetMeterStyle(rest->GetMeterStyle());
    ScaleDrawings(rest, std::max<int32_t>(rest->GetMeasureCount(), 1), 1);
    TakePlace(sheet, rest, measure);
    for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(cell))
            if (dynamic_cast<MultiPause*>(symbol)) DestroyStaffMeasureSymbol(sheet, document, symbol);
    return measure;
}

namespace {

// Gathers the runs; when `afterSpread`, the drawings of the measures the last
// spreading remembered are carried back by their bars too.
void CollapseRestRuns(GraphicPort* port, WindowSheet* sheet, Document* document, bool afterSpread) {
    const std::vector<RestRun> runs = FindRestRuns(document);
    std::vector<RestDrawingCarry::RunStart> starts;
    for (const RestRun& run : runs)
        starts.emplace_back(run.first, run.count);
    const std::vector<RestDrawingCarry::FarEnd> farEnds =
        RestDrawingCarry::EndsBeforeGather(document, starts, afterSpread);
    for (const RestRun& run : runs) {
        // Each merge shifts the numbers after it: they are renewed before the next.
        RenumberMeasures(document);
        MergeRestRun(port, sheet, document, run);
        ReplaceWithMultiMeasure(port, sheet, document, run.first, run.count);
    }
    RenumberMeasures(document);
    RestDrawingCarry::PlaceAfterGather(port, farEnds);
}

} // namespace

void CollapseMultiMeasureRests(GraphicPort* port, WindowSheet* sheet, Document* document) {
    CollapseRestRuns(port, sheet, document, false);
}

void RecollapseMultiMeasureRests(GraphicPort* port, WindowSheet* sheet, Document* document) {
    if (gExpanded) CollapseRestRuns(port, sheet, document, true);
    RestDrawingCarry::Forget();
}

void ExpandMultiMeasureRests(GraphicPort* port, WindowSheet* sheet, Document* document) {
    gExpanded = false;
    RestDrawingCarry::HoldBeforeSpread(port, document);
    for (;;) {
        MultiMeasure* rest = nullptr;
        for (Measure* measure : DocumentMeasures(document))
            if ((rest = dynamic_cast<MultiMeasure*>(measure))) break;
        if (!rest) break;
        const int16_t number = rest->GetNumber();
        const int32_t count = std::max<int32_t>(rest->GetMeasureCount(), 1);
        const uint8_t endBarline = rest->GetRightBarline();
        // A rest that stands for one measure only becomes that measure.
        if (count > 1) InsertMeasures(port, sheet, document, static_cast<int16_t>(count - 1), number);
        RestDrawingCarry::AddSpreadMeasure(ReplaceMultiMeasureWithMeasure(sheet, document, rest));
        RenumberMeasures(document);
        FindMeasureByNumber(document, static_cast<int16_t>(number + count - 1))->SetRightBarline(endBarline);
        gExpanded = true;
    }
    if (gExpanded) {
        RefreshSystemStartSymbols(document);
        UpdateFirstSystemIndents(port, document);
    }
    RestDrawingCarry::PlaceAfterSpread();
}
