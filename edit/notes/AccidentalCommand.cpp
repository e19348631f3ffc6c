#include "edit/notes/AccidentalCommand.h"

#include "display/ListElem.h"
#include "display/PageRefiling.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/SelectionBuilders.h"
#include "edit/notes/AccidentalUpkeep.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/TieBreaking.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/StemNoteRel.h"

#include <algorithm>

namespace {

using namespace AccidentalKinds;

uint8_t AlterationOf(AccidentalCommandKind kind) {
    switch (kind) {
    case AccidentalCommandKind::kSharp:
        return kSharp;
    case AccidentalCommandKind::kFlat:
        return kFlat;
    default:
        return kNatural;
    }
}

// A respelled note moves a step: its stem and its chord keep their notes from
// the highest step down, which the stem's end and the sides of its heads read.
void RelinkAtItsStepInAccidentalCommand(Document* document, Note* note) {
    Stem* stem = StemNoteRel::GetStem(note);
    Chords* chord = ChordNoteRel::GetChord(note);
    Measure* measure = stem ? stem->GetMeasure() : nullptr;
    Staff* staff = note->FindStaff();
    if (!stem || !chord || !measure || !staff) return;
    RelinkNoteAtItsStep(document, measure, staff, stem, chord, note);
}

// A sign written or taken away moves the signs of its chord, and of the
// chords after it on its step, into other columns: every chord of the
// measure staff is filed again with its signs where they now draw.
void RefileMeasureStaffChords(WindowSheet* sheet, MeasureStaff* measureStaff) {
    if (!sheet || !measureStaff) return;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : VoiceSymbolIterator(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            if (ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr)
                RedrawChangedChord(sheet, chordSymbol);
        }
}

} // namespace

int16_t StepForEnharmonic(GraphicPort* port, Note* note) {
    const int16_t step = note->GetStep();
    switch (note->GetAccidentalCode()) {
    case kSharp:
    case kDoubleSharp:
        return static_cast<int16_t>(step + 1);
    case kFlat:
    case kDoubleFlat:
        return static_cast<int16_t>(step - 1);
    case kNatural:
        return static_cast<int16_t>(ImpliedAccidental(port, note) == kSharp ? step + 1 : step - 1);
    default:
        return step;
    }
}

void EnharmonicSpelling(GraphicPort* port, Note* note) {
    if (note->GetAccidentalCode() >= kMonesis) return;
    const int32_t before = SoundingPitch(port, note);
    note->SetStep(StepForEnharmonic(port, note));
    const int32_t natural = NaturalPitch(port, note);
    const int32_t key = KeyPitch(port, note);
    const uint8_t code =
        key == before ? ImpliedAccidental(port, note) : AlterationForDifference(before - natural);
    note->SetAccidentalCode(code);
}

void ApplyAccidental(GraphicPort* port, WindowSheet* sheet, Document* document, AccidentalCommandKind kind,
                     const std::vector<Note*>& notes) {
    BreakTiesToUnselectedNotes(sheet, notes);
    std::vector<MeasureStaff*> touched;
    for (Note* note : notes) {
        ChordSymbol* chordSymbol = ChordSymbolOf(note);
        // The chord is erased while it still stands where it was drawn.
        if (sheet && chordSymbol) sheet->Remove(chordSymbol, true, true);
        const int16_t oldStep = note->GetStep();
        if (kind == AccidentalCommandKind::kEnharmonic)
            EnharmonicSpelling(port, note);
        else
            note->SetAccidentalCode(AlterationOf(kind));
        if (oldStep != note->GetStep()) RelinkAtItsStepInAccidentalCommand(document, note);
        RemoveNoteAccidentals(sheet, document, note);
        MeasureStaff* measureStaff = MeasureStaffOfNote(note);
        if (std::find(touched.begin(), touched.end(), measureStaff) == touched.end())
            touched.push_back(measureStaff);
        PropagateAccidental(port, sheet, document, measureStaff, note->GetStep());
        // The notes after it on the step it left read their signs afresh too.
        if (oldStep != note->GetStep()) PropagateAccidental(port, sheet, document, measureStaff, oldStep);
        PlaybackUpkeep::UpdateNotePitch(port, note);
        if (Stem* stem = StemNoteRel::GetStem(note)) stem->SetDirection(stem->GetDirection(), port);
        if (sheet && chordSymbol) sheet->Insert(sheet->GetPage(), chordSymbol, true);
    }
    for (MeasureStaff* measureStaff : touched)
        RefileMeasureStaffChords(sheet, measureStaff);
}

void AccidentalCommand(GraphicPort* port, WindowSheet* sheet, Document* document, AccidentalCommandKind kind,
                       int16_t voice) {
    WRegion* area = port ? port->GetSelection() : nullptr;
    for (DocStaff* docStaff : SelectAllDocStaves(document)) {
        Selection stems = SelectStems(port, sheet, docStaff, voice);
        std::vector<Note*> notes;
        SelectionIterator cursor(stems);
        for (ListElem* element : cursor)
            for (GenericNote* generic : Children<StemNoteRel>(static_cast<Stem*>(element->GetObject()))) {
                // Only the notes of the staff whose heads lie in the area: a chord
                // that the area touches keeps its other notes as they are.
                auto* note = dynamic_cast<Note*>(generic);
                MeasureStaff* measureStaff = note ? MeasureStaffOfNote(note) : nullptr;
                ChordSymbol* chordSymbol = note ? ChordSymbolOf(note) : nullptr;
                if (measureStaff && DocMeasureStaffRel::GetDocStaff(measureStaff) == docStaff &&
                    chordSymbol && chordSymbol->HeadInRegion(port, note, area) &&
                    std::find(notes.begin(), notes.end(), note) == notes.end())
                    notes.push_back(note);
            }
        ApplyAccidental(port, sheet, document, kind, notes);
    }
    FlushPendingRedraws();
}
