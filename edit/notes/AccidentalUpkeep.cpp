/*
 * Brings the accidental signs of notes into line with their accidental codes. PropagateAccidental
 * gathers the notes on one step of a measure staff, walks them in order while carrying the
 * alteration in force from note to note, and deletes or adds signs to match. The codes are only
 * read here, so a caller sets a note's code and step before calling. RemoveNoteAccidentals clears
 * one note regardless of its code, and both functions destroy signs through DeleteSign.
 */
#include "edit/notes/AccidentalUpkeep.h"

#include "display/WindowSheet.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Grace.h"
#include "model/notes/Note.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <string>
#include <vector>

namespace {

constexpr uint8_t kFirstSpecialCode = AccidentalKinds::kMonesis;

// Returns a separate list because callers delete signs while going through it, which unlinks them
// from the very relation that is walked here.
std::vector<Accident*> SignsOf(GenericNote* note) {
    std::vector<Accident*> signs;
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* sign = dynamic_cast<Accident*>(attribute)) signs.push_back(sign);
    return signs;
}

// The sign is erased first, while it is still linked to its note, and its glyph is given back
// before the sign that points to it is destroyed.
void DeleteSign(WindowSheet* sheet, Document* document, Accident* sign) {
    if (sheet) sheet->Remove(sign, true, true);
    if (FontSymbol* glyph = sign->GetGlyph()) ReleaseFontSymbol(document, glyph);
    GenericNoteAttributeRel::Unlink(sign);
    delete sign;
}

// The notes of the measure staff on the step, in the measure's order.
std::vector<Note*> NotesOnStep(MeasureStaff* measureStaff, int16_t step) {
    std::vector<Note*> notes;
    Measure* measure = MeasureMeasureStaffRel::GetMeasure(measureStaff);
    if (!measure) return notes;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
        auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
        if (!chordSymbol) continue;
        for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol)) {
            // A chord symbol can hold chords of other measure staves, so each chord is traced
            // through its voice. All voices of this staff end up in one list.
            Voice* voice = VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord));
            if (!voice || MeasureStaffVoiceRel::GetMeasureStaff(voice) != measureStaff) continue;
            for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
                auto* note = dynamic_cast<Note*>(generic);
                if (note && note->GetStep() == step) notes.push_back(note);
            }
        }
    }
    return notes;
}

} // namespace

// Climbs from chord to voice to measure staff and gives null as soon as a link is missing;
// PropagateAccidental accepts that null and does nothing.
MeasureStaff* MeasureStaffOfNote(GenericNote* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    return voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
}

void RemoveNoteAccidentals(WindowSheet* sheet, Document* document, GenericNote* note) {
    for (Accident* sign : SignsOf(note))
        DeleteSign(sheet, document, sign);
}

void PropagateAccidental(GraphicPort* port, WindowSheet* sheet, Document* document,
                         MeasureStaff* measureStaff, int16_t step) {
    if (!measureStaff) return;
    const std::vector<Note*> notes = NotesOnStep(measureStaff, step);
    if (notes.empty()) return;
    // Only the first note asks for the implied alteration; after it, each note's own code takes
    // over. With flat implied and the codes flat, natural, natural, flat, the second and fourth
    // notes show a sign.
    uint8_t inForce = ImpliedAccidental(port, notes.front());
    for (Note* note : notes) {
        const uint8_t code = note->GetAccidentalCode();
        const bool shows = code >= kFirstSpecialCode || code != inForce;
        inForce = code;
        const bool grace = note->IsGrace();
        const std::string name = AccidentalKinds::NameOf(code, grace, false, false);
        std::vector<Accident*> signs = SignsOf(note);
        bool kept = false;
        for (Accident* sign : signs) {
            // At most one sign with the right glyph survives. Duplicates and signs of another name
            // go, and so does every sign when the note should show none.
            const bool right = shows && !kept && sign->GetGlyph() && sign->GetGlyph()->GetName() == name;
            if (right)
                kept = true;
            else
                DeleteSign(sheet, document, sign);
        }
        if (!shows || kept || name.empty()) continue;
        // A new sign takes its column among the signs of its chord.
        auto* sign = new Accident(0, 0, AcquireFontSymbol(port, document, name.c_str()));
        // Linked before the columns are set, so that the new sign is counted among them, and
        // inserted in the sheet only once it has its place.
        GenericNoteAttributeRel::Link(note, sign);
        SetChordAccidentalColumns(port, StemNoteRel::GetStem(note), sheet);
        if (sheet) sheet->Insert(sheet->GetPage(), sign, true);
    }
}
