/*
 * Brings the accidental signs of one voice back in line with the accidental scope. The voice's
 * page and document are found first, since new signs need both; then each chord's notes are
 * compared, one by one, with the alteration in force, and signs are added or removed. The chord's
 * columns are set last, when its set of signs is final.
 */
#include "edit/notes/VoiceAccidentalRefresh.h"

#include "display/WindowSheet.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <vector>

namespace {

// Only this value selects the whole-measure rule in RefreshNote; any other scope takes the
// single-note rule.
constexpr int16_t kVoiceAccidentalRefreshWholeMeasureScope = 1;

Page* PageOfVoiceInVoiceAccidentalRefresh(Voice* voice) {
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    Measure* measure = measureStaff ? DocMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

// A sign of the note's own kind, placed and filed.
void AddSignInVoiceAccidentalRefresh(GraphicPort* port, WindowSheet* sheet, Document* document, Page* page,
                                     Note* note) {
    // The glyph is fetched before anything is built, so a note without one gets no empty sign.
    FontSymbol* glyph = AcquireAccidentalGlyph(port, document, note->GetAccidentalCode(), note);
    if (!glyph) return;
    auto* sign = new Accident(0, 0, glyph);
    // The sign starts at 0, 0 and gets its place from the column layout, so it is linked to its
    // note before that call and filed in the sheet only after it.
    GenericNoteAttributeRel::Link(note, sign);
    SetChordAccidentalColumns(port, StemNoteRel::GetStem(note), sheet);
    if (sheet && page) sheet->Insert(page, sign, false);
}

void RefreshNote(GraphicPort* port, WindowSheet* sheet, Document* document, Page* page, Note* note) {
    const uint8_t own = note->GetAccidentalCode();
    const uint8_t inForce = AccidentalInForce(port, note);
    if (gNoteLayout.accidentalScope == kVoiceAccidentalRefreshWholeMeasureScope) {
        // A sharp note with a sharp already in force loses its sign; a natural note under that
        // sharp gets a natural, unless it already shows a sign.
        if (own == inForce) {
            RemoveNoteAccidentals(sheet, note);
        } else if (!FindNoteAccidental(note) &&
                   (own != AccidentalKinds::kNatural || inForce != AccidentalKinds::kNatural)) {
            AddSignInVoiceAccidentalRefresh(port, sheet, document, page, note);
        }
        return;
    }
    // Only a natural note under an alteration goes on from here; an altered note keeps whatever
    // sign it shows or lacks.
    if (own != AccidentalKinds::kNatural || inForce == AccidentalKinds::kNatural) return;
    // Old signs go first, so running the refresh again replaces the natural instead of adding a
    // second one.
    RemoveNoteAccidentals(sheet, note);
    AddSignInVoiceAccidentalRefresh(port, sheet, document, page, note);
}

} // namespace

void RefreshVoiceAccidentals(GraphicPort* port, Voice* voice, WindowSheet* sheet) {
    if (!voice) return;
    Page* page = PageOfVoiceInVoiceAccidentalRefresh(voice);
    Document* document = page ? DocumentPageRel::GetDocument(page) : nullptr;
    if (!document) return;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) continue;
        // The notes are gathered before any sign changes, and the first of them later leads to the
        // stem whose columns are set.
        std::vector<Note*> notes;
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (auto* note = dynamic_cast<Note*>(generic)) notes.push_back(note);
        for (Note* note : notes)
            RefreshNote(port, sheet, document, page, note);
        // Signs brought in with their chord (a paste) take their columns
        // here as well as those the refresh gave.
        if (!notes.empty()) SetChordAccidentalColumns(port, StemNoteRel::GetStem(notes.front()), sheet);
    }
}
