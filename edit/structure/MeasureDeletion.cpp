#include "edit/structure/MeasureDeletion.h"

#include "display/WindowZuna.h"
#include "edit/SpannerAnchorFit.h"
#include "edit/delete/ClefDeletion.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/TieBreaking.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/KeySignaturePatch.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/MeasureStaffLyrics.h"
#include "edit/structure/MeterCarryOver.h"
#include "edit/structure/PageList.h"
#include "edit/structure/SpannersOverDeletedRun.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/StructureDestruction.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartSymbols.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "edit/structure/TempoCarryOver.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Time.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/FirstSymbolOfKind.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kMeasureDeletionModule = "Zuna-Measure";

FontSymbol* AcquireSame(GraphicPort* port, Document* document, FontSymbol* glyph) {
    return glyph ? AcquireFontSymbol(port, document, std::string(glyph->GetName()).c_str()) : nullptr;
}

Measure* MeasureOfNoteInMeasureDeletion(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
    MeasureStaff* cell = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return cell ? DocMeasureStaffRel::GetMeasure(cell) : nullptr;
}

std::vector<Note*> NotesOfInMeasureDeletion(Measure* measure) {
    std::vector<Note*> notes;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    for (GenericNote* note : Children<ChordNoteRel>(chord))
                        if (auto* plain = dynamic_cast<Note*>(note)) notes.push_back(plain);
    return notes;
}

// A tied note of the run whose partner lies outside it.
Note* PartnerOutside(Note* note, const std::set<Measure*>& run) {
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
            TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
            if (!tie) continue;
            Note* other = tie->FirstNote() == note ? tie->LastNote() : tie->FirstNote();
            if (other && other != note && !run.count(MeasureOfNoteInMeasureDeletion(other))) return other;
        }
    return nullptr;
}

// Ties across the run's edges go before the run: the notes outside keep
// sounding, the note before the run ending where it ends and the note after
// it starting where it starts.
void RemoveTiesAcrossRun(WindowSheet* sheet, const std::vector<Measure*>& run) {
    const std::set<Measure*> inRun(run.begin(), run.end());
    for (Measure* measure : run)
        for (Note* note : NotesOfInMeasureDeletion(measure))
            while (Note* other = PartnerOutside(note, inRun))
                RemoveTieBetweenNotes(sheet, note, other);
}

// The clef changes of the run go through the clef-change deletion, which puts
// the notes after them back under the clef in force.
void DeleteClefChangesOfRun(GraphicPort* port, WindowSheet* sheet, Document* document,
                            const std::vector<Measure*>& run) {
    for (Measure* measure : run)
        for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* change = dynamic_cast<MovingClaf*>(symbol);
                    change && MeasureStaffMeasStaffSymRel::GetMeasureStaff(change) == cell)
                    DeleteClaf(port, sheet, document, change);
}

std::vector<Measure*> MeasuresFromTo(Document* document, Measure* first, Measure* last) {
    const std::vector<Measure*> all = DocumentMeasures(document);
    auto from = std::find(all.begin(), all.end(), first);
    auto to = std::find(from, all.end(), last);
    Check(to != all.end(), "mis", kMeasureDeletionModule, __LINE__);
    return std::vector<Measure*>(from, to + 1);
}

// The measures after `last` in its system move to the front of the next system.
void MoveRestOfSystem(Document* document, Measure* last) {
    System* system = SystemMeasureRel::GetSystem(last);
    System* next = NextSystemOf(document, system);
    Check(next != nullptr, "(System*)nextSystem", kMeasureDeletionModule, __LINE__);
    std::vector<Measure*> after;
    bool past = false;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        if (past) after.push_back(measure);
        past = past || measure == last;
    }
    Measure* previous = nullptr;
    for (Measure* measure : after) {
        SystemMeasureRel::Unlink(measure);
        SystemMeasureRel::InsertAfter(next, measure, previous);
        DrawMeasureOnItsSystemStaves(measure);
        previous = measure;
    }
}

// The first symbol that `find` gives in the earlier measures of the measure
// staff's document staff, nearest first, walked along the document staff's
// measure staves.
template <class Find> auto FindBefore(MeasureStaff* cell, Find find) {
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(cell);
    for (MeasureStaff* each = DocMeasureStaffRel::PreviousMeasureStaff(cell); each;
         each = DocMeasureStaffRel::PreviousMeasureStaff(each))
        if (auto* found = find(DocMeasureStaffRel::GetMeasure(each), docStaff)) return found;
    return decltype(find(DocMeasureStaffRel::GetMeasure(cell), docStaff)){nullptr};
}

} // namespace

Claf* FindClafOfStaff(Measure* measure, DocStaff* docStaff) {
    Check(measure && docStaff, "m && ds", kMeasureDeletionModule, __LINE__);
    return ClefAtEndOf(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff));
}

ClafSignature* FindKeySignatureOfStaff(Document* document, Measure* measure, DocStaff* docStaff) {
    Check(measure && docStaff, "m && ds", kMeasureDeletionModule, __LINE__);
    ClafSignature* key =
        FirstSymbolOfKind<ClafSignature>(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff));
    if (!key || key->GetGlyph()) return key;
    (void)document;
    MeasureStaffMeasStaffSymRel::Unlink(key);
    delete key;
    return nullptr;
}

TimeSignature* FindTimeSignatureOfStaff(Measure* measure, DocStaff* docStaff) {
    Check(measure && docStaff, "m && ds", kMeasureDeletionModule, __LINE__);
    return FirstSymbolOfKind<TimeSignature>(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff));
}

void CarryClefToMeasureStaff(GraphicPort* port, Document* document, MeasureStaff* cell) {
    // A staff that opens with a clef of its own keeps it.
    if (FirstSymbolOfKind<StaticClaf>(cell)) return;
    Claf* clef = FindBefore(cell, [](Measure* m, DocStaff* ds) { return FindClafOfStaff(m, ds); });
    if (!clef) return;
    Point offset;
    clef->GetOffset(offset);
    MeasureStaffMeasStaffSymRel::NewStaticClaf(cell, AcquireSame(port, document, clef->GetGlyph()),
                                               clef->GetKind(), clef->GetClefByte2(), 0, offset.v);
}

void CarryKeySignatureToMeasureStaff(GraphicPort* port, Document* document, MeasureStaff* cell) {
    ClafSignature* key = FindBefore(cell, [](Measure* m, DocStaff* ds) {
        return FirstSymbolOfKind<ClafSignature>(DocMeasureStaffRel::FindMeasureStaff(m, ds));
    });
    // A key without a glyph (no accidentals) is what a staff without a key
    // signature shows already.
    if (!key || !key->GetGlyph()) return;
    Point offset;
    key->GetOffset(offset);
    MeasureStaffMeasStaffSymRel::NewClafSignature(cell, AcquireSame(port, document, key->GetGlyph()), 0,
                                                  offset.v, key->GetKey(), key->GetMode());
}

void CarryTimeSignatureToMeasureStaff(GraphicPort* port, Document* document, MeasureStaff* cell) {
    TimeSignature* time =
        FindBefore(cell, [](Measure* m, DocStaff* ds) { return FindTimeSignatureOfStaff(m, ds); });
    // A score without time signatures gets none.
    if (!time) return;
    Point offset;
    time->GetOffset(offset);
    MeasureStaffMeasStaffSymRel::NewTimeSignature(cell, AcquireSame(port, document, time->GetGlyph()), 0,
                                                  offset.v, time->IsHidden() ? 1 : 0, time->GetKind(),
                                                  time->GetStyle());
}

void CarryStartSymbolsToNewFirstMeasure(GraphicPort* port, Document* document, Measure* oldFirst,
                                        Measure* newFirst) {
    Check(oldFirst && newFirst, "oldFirstMeasure && newFirstMeasure", kMeasureDeletionModule, __LINE__);
    for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(newFirst)) {
        DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(cell);
        CarryClefToMeasureStaff(port, document, cell);
        if (!FindKeySignatureOfStaff(document, newFirst, docStaff))
            CarryKeySignatureToMeasureStaff(port, document, cell);
        if (!FindTimeSignatureOfStaff(newFirst, docStaff))
            CarryTimeSignatureToMeasureStaff(port, document, cell);
    }
}

MeasureDeletionResult DeleteMeasures(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count,
                                     int16_t number) {
    Check(count != 0, "n", kMeasureDeletionModule, __LINE__);
    const std::vector<Measure*> all = DocumentMeasures(document);
    Check(!all.empty(), "mis", kMeasureDeletionModule, __LINE__);
    const int32_t lastNumber = number + count - 1;
    if (number <= all.front()->GetNumber() && lastNumber >= LastMeasureNumber(document))
        return MeasureDeletionResult::RefusedEveryMeasure;

    FinishPendingCutBeforeStructureEdit(document);
    Measure* first = FindMeasureByNumber(document, number);
    Measure* last = FindMeasureByNumber(document, static_cast<int16_t>(lastNumber));
    const std::vector<Measure*> run = MeasuresFromTo(document, first, last);
    for (Measure* measure : run)
        Check(dynamic_cast<MultiMeasure*>(measure) == nullptr, "!multiMeasure", kMeasureDeletionModule,
              __LINE__);
    System* holding = CreateHoldingSystem(document);
    System* firstSystem = SystemMeasureRel::GetSystem(first);

    if (IsFirstMeasureOfDocument(document, first))
        CarryStartSymbolsToNewFirstMeasure(
            port, document, first, FindMeasureByNumber(document, static_cast<int16_t>(lastNumber + 1)));
    Measure* next = MeasureAfter(document, last);
    Time* tempo = nullptr;
    std::optional<ShownMeter> meter;
    if (next) {
        // The measure after the run keeps the meter it is played in shown,
        // though the run held the change to it.
        meter = MeterShownAt(document, next);
        if (Time* inForce = FindTimeInForceAtStart(document, next)) tempo = inForce->Clone();
        PatchKeySignaturesAfterDeletion(port, sheet, document, first, last);
    }
    RemoveTiesAcrossRun(sheet, run);
    const std::vector<Spanner*> overRun = KeepSpannersOverDeletedRun(document, sheet, run);
    MoveRestOfSystem(document, last);
    DeleteClefChangesOfRun(port, sheet, document, run);
    for (Measure* measure : run)
        DestroyMeasure(port, sheet, document, measure);

    GatherMeasuresIntoHolding(firstSystem, holding);
    RefillSystemsFromHolding(firstSystem, holding);
    RenumberMeasures(document);
    const bool firstSystemKept = Children<SystemMeasureRel>(firstSystem).Next() != nullptr;
    // Every system held at most its count before, so the measures fit; a
    // damaged document whose systems held more gets new systems for them.
    if (Children<SystemMeasureRel>(holding).Next())
        DistributeOverflowMeasures(port, sheet, document, holding);
    RemoveEmptySystems(port, sheet, document, firstSystem);
    if (firstSystemKept) JustifySystemsFrom(document, firstSystem);
    RelinkMeasureStaffDocStaffs(document);
    RefreshSystemStartSymbols(document);
    // The symbols that reached over the run close over the gap.
    SpannerAnchorFit::FitEach(document, overRun, sheet);
    if (next && meter) KeepMeterShown(port, sheet, document, next, *meter);
    if (next) RestoreTempoInForce(port, sheet, document, next, tempo);
    if (System* refilled = firstSystemKept ? firstSystem : next ? SystemMeasureRel::GetSystem(next) : nullptr)
        RespaceSystemsFromForSigns(port, document, refilled);
    return MeasureDeletionResult::Deleted;
}

MeasureDeletionResult DeleteMeasures(WindowZuna* window, int16_t count, int16_t number) {
    return DeleteMeasures(window->GetPort(), window->GetSheet(), window->GetDocument(), count, number);
}
