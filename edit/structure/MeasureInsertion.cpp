#include "edit/structure/MeasureInsertion.h"

#include "display/WindowZuna.h"
#include "edit/SpannerAnchorFit.h"
#include "edit/notes/TieBreaking.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

#include <vector>

namespace {

constexpr const char* kMeasureInsertionModule = "Zuna-Measure";

// The staff of the system that draws the document staff.
Staff* StaffOfInMeasureInsertion(System* system, DocStaff* docStaff) {
    for (Staff* staff : SystemStaffIterator(system))
        if (DocStaffStaffRel::GetDocStaff(staff) == docStaff) return staff;
    Check(false, "sp", kMeasureInsertionModule, __LINE__);
    return nullptr;
}

// Where the new measures go and where their measure staves go in each
// document staff's list.
struct InsertionPlace {
    System* system;
    Measure* after;                        // null: at the system's start
    std::vector<MeasureStaff*> cellsAfter; // per document staff; null: at the list's start
};

// A new empty measure after the place's measure, with one measure staff per
// document staff after the place's ones; the place moves onto it.
Measure* InsertEmptyMeasure(Document* document, InsertionPlace& place, Measure* shape, Measure* meter) {
    auto* measure = new Measure(0);
    measure->SetNaturalWidth(shape->GetNaturalWidth());
    measure->SetBeats(meter->GetBeats());
    measure->SetBeatUnit(meter->GetBeatUnit());
    measure->SetLeftBarConnection(shape->GetLeftBarConnection());
    measure->SetRightBarConnection(shape->GetRightBarConnection());
    SystemMeasureRel::InsertAfter(place.system, measure, place.after);
    size_t k = 0;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        auto* cell = new MeasureStaff(StaffOfInMeasureInsertion(place.system, docStaff));
        DocMeasureStaffRel::LinkToMeasure(measure, cell);
        DocMeasureStaffRel::InsertAfter(docStaff, cell, place.cellsAfter[k]);
        place.cellsAfter[k++] = cell;
    }
    place.after = measure;
    return measure;
}

std::vector<MeasureStaff*> CellsOf(Document* document, Measure* measure) {
    std::vector<MeasureStaff*> cells;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        cells.push_back(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff));
    return cells;
}

// The measures after the insertion move down through the systems; what no
// longer fits goes into new systems and pages.
void Reflow(GraphicPort* port, WindowSheet* sheet, Document* document, System* system, System* holding) {
    RenumberMeasures(document);
    GatherMeasuresIntoHolding(system, holding);
    RefillSystemsFromHolding(system, holding);
    if (Children<SystemMeasureRel>(holding).Next()) {
        DistributeOverflowMeasures(port, sheet, document, holding);
    } else {
        RemoveEmptySystems(port, sheet, document, system);
        RelinkMeasureStaffDocStaffs(document);
    }
    JustifySystemsFrom(document, system);
    ShiftSystemsToLeftMargin(document);
    // Measures that came to a system start show its clef and key.
    RefreshSystemStartSymbols(document);
}

// The start clef, key and time signatures of the old first measure of the
// system move onto the new first measure, staff by staff.
void MoveSystemStartSymbols(Document* document, Measure* from, Measure* to) {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        MeasureStaff* source = DocMeasureStaffRel::FindMeasureStaff(from, docStaff);
        MeasureStaff* target = DocMeasureStaffRel::FindMeasureStaff(to, docStaff);
        for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(source))
            if (dynamic_cast<StaticClaf*>(symbol) || dynamic_cast<TimeSignature*>(symbol) ||
                dynamic_cast<ClafSignature*>(symbol)) {
                MeasureStaffMeasStaffSymRel::Unlink(symbol);
                MeasureStaffMeasStaffSymRel::InsertOrdered(target, symbol);
            }
    }
}

Note* FirstNoteOfVoice(Voice* voice) {
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (auto* chord = dynamic_cast<Chords*>(symbol))
            for (GenericNote* note : Children<ChordNoteRel>(chord))
                if (auto* plain = dynamic_cast<Note*>(note)) return plain;
    return nullptr;
}

} // namespace

void RemoveTieEndingAtNote(WindowSheet* sheet, Note* note) {
    for (;;) {
        Note* start = nullptr;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
                TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
                if (tie && tie->LastNote() == note && tie->FirstNote() && tie->FirstNote() != note) {
                    start = tie->FirstNote();
                    break;
                }
            }
        if (!start) return;
        RemoveTieBetweenNotes(sheet, note, start);
    }
}

void RemoveTiesIntoMeasure(WindowSheet* sheet, Document* document, Measure* measure, bool ownMeasure,
                           DocStaff* docStaff) {
    if (!ownMeasure) measure = MeasureAfter(document, measure);
    if (!measure) return;
    for (DocStaff* each : CollectChildren<DocumentDocStaffRel>(document)) {
        if (docStaff && each != docStaff) continue;
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, each);
        // Every voice's first chord: a tie may come into any voice.
        for (Voice* voice : CollectChildren<MeasureStaffVoiceRel>(cell)) {
            Note* first = FirstNoteOfVoice(voice);
            if (!first) continue;
            Chords* chord = ChordNoteRel::GetChord(first);
            for (GenericNote* note : CollectChildren<ChordNoteRel>(chord))
                if (auto* plain = dynamic_cast<Note*>(note)) RemoveTieEndingAtNote(sheet, plain);
        }
    }
}

void InsertMeasures(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count,
                    int16_t number) {
    Check(count != 0, "n", kMeasureInsertionModule, __LINE__);
    System* holding = CreateHoldingSystem(document);
    Measure* reference = FindMeasureByNumber(document, number);
    System* system = SystemMeasureRel::GetSystem(reference);
    RemoveTiesIntoMeasure(sheet, document, reference, false, nullptr);
    const std::vector<Spanner*> across =
        SpannerAnchorFit::AnchoredIn({reference, MeasureAfter(document, reference)});
    InsertionPlace place{system, reference, CellsOf(document, reference)};
    for (int16_t i = 0; i < count; ++i)
        InsertEmptyMeasure(document, place, reference, reference);
    Reflow(port, sheet, document, system, holding);
    // A line or slur over the place spans the new measures too.
    SpannerAnchorFit::FitEach(document, across, sheet);
}

void InsertMeasuresBefore(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count,
                          int16_t number) {
    Check(count != 0, "n", kMeasureInsertionModule, __LINE__);
    System* holding = CreateHoldingSystem(document);
    Measure* reference = FindMeasureByNumber(document, number);
    System* system = SystemMeasureRel::GetSystem(reference);
    RemoveTiesIntoMeasure(sheet, document, reference, true, nullptr);
    const std::vector<Spanner*> across =
        SpannerAnchorFit::AnchoredIn({MeasureBefore(document, reference), reference});

    SystemMeasureRel::Cursor cursor;
    cursor.SetChild(SystemMeasureRel::Member::PartOf(reference));
    Measure* previous = SystemMeasureRel::Member::ObjectOf(cursor.Previous());
    const bool systemStart = previous == nullptr;
    InsertionPlace place{system, previous, {}};
    for (MeasureStaff* cell : CellsOf(document, reference))
        place.cellsAfter.push_back(DocMeasureStaffRel::PreviousMeasureStaff(cell));
    Measure* meter = systemStart ? reference : previous;
    Measure* first = nullptr;
    for (int16_t i = 0; i < count; ++i) {
        Measure* measure = InsertEmptyMeasure(document, place, reference, meter);
        if (!first) first = measure;
    }
    if (systemStart) MoveSystemStartSymbols(document, reference, first);
    Reflow(port, sheet, document, system, holding);
    // A line or slur over the place spans the new measures too.
    SpannerAnchorFit::FitEach(document, across, sheet);
}

void InsertMeasures(WindowZuna* window, int16_t count, int16_t number) {
    InsertMeasures(window->GetPort(), window->GetSheet(), window->GetDocument(), count, number);
}

void InsertMeasuresBefore(WindowZuna* window, int16_t count, int16_t number) {
    InsertMeasuresBefore(window->GetPort(), window->GetSheet(), window->GetDocument(), count, number);
}
