#include "edit/notes/KeyTransposition.h"

#include "edit/notes/AccidentalUpkeep.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using namespace AccidentalKinds;

constexpr int32_t kKeyTranspositionLetters = 7;
// The letters counted from A: a major tonic lies a third (two letters) above
// its relative minor's.
constexpr int32_t kMajorAboveMinor = 2;
// The widest alteration a single code spells.
constexpr int32_t kKeyTranspositionWidestAlteration = 2;

// The minor tonic of the keys 0 .. 7 and -7 .. -1 (looked up at key + 7 + 8),
// letters counted from A.
constexpr int32_t kSharpTonics[] = {0, 4, 1, 5, 2, 6, 3, 0};
constexpr int32_t kFlatTonics[] = {0, 4, 1, 5, 2, 6, 3}; // keys -7 .. -1

int32_t FloorMod(int32_t a, int32_t b) {
    const int32_t r = a % b;
    return r < 0 ? r + b : r;
}

// The semitone offset of an alteration code; the codes beyond the double
// flat leave the pitch alone.
int32_t AlterationOfCode(uint8_t code) {
    switch (code) {
    case kSharp:
        return 1;
    case kFlat:
        return -1;
    case kDoubleSharp:
        return 2;
    case kDoubleFlat:
        return -2;
    default:
        return 0;
    }
}

uint8_t CodeOfAlteration(int32_t alteration) {
    switch (alteration) {
    case 1:
        return kSharp;
    case -1:
        return kFlat;
    case 2:
        return kDoubleSharp;
    case -2:
        return kDoubleFlat;
    default:
        return kNatural;
    }
}

// The letter (0 C .. 6 B) of a staff position under the clef in force at the note.
int32_t LetterAt(GraphicPort* port, Note* note, int16_t position) {
    const uint8_t clef = FindClefInForce(port, MeasureStaffOfNote(note), note);
    return FloorMod(ClefPitchOffset(position, clef), kKeyTranspositionLetters);
}

int32_t KeyAlterationOfLetter(int32_t letter, int32_t key) {
    if (!IsValidKey(key)) return 0;
    return KeyDegreeSemitones(letter, key) - KeyDegreeSemitones(letter, 0);
}

int8_t KeyInForceAtNote(Note* note) {
    MeasureStaff* measureStaff = MeasureStaffOfNote(note);
    if (!measureStaff) return 0;
    return KeyInForce(MeasureMeasureStaffRel::GetMeasure(measureStaff),
                      DocMeasureStaffRel::GetDocStaff(measureStaff));
}

// The measures of the staff from .. to in score order; up to the staff's end
// when `to` does not follow `from`.
std::vector<Measure*> MeasuresOfRange(Measure* from, Measure* to, DocStaff* docStaff) {
    std::vector<Measure*> measures;
    for (Measure* m = from; m; m = NextMeasureOnStaff(m, docStaff)) {
        measures.push_back(m);
        if (m == to) break;
    }
    return measures;
}

// The notes of the measure staff: voice by voice, chord by chord, note by note.
std::vector<Note*> NotesOfInKeyTransposition(MeasureStaff* measureStaff) {
    std::vector<Note*> notes;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                for (GenericNote* generic : Children<ChordNoteRel>(chord))
                    if (auto* note = dynamic_cast<Note*>(generic)) notes.push_back(note);
    return notes;
}

// The step of the next letter up (+1) or down (-1) from the note, and the
// semitones between the two naturals.
int32_t MoveOneLetter(GraphicPort* port, Note* note, int32_t direction) {
    const int32_t before = NaturalPitch(port, note);
    note->SetStep(static_cast<int16_t>(note->GetStep() + direction));
    return std::abs(NaturalPitch(port, note) - before);
}

} // namespace

int32_t KeyTonicStep(int32_t key) {
    if (!IsValidKey(key)) return kSharpTonics[0];
    return key >= 0 ? kSharpTonics[key] : kFlatTonics[key + KeyNames::kMostSharps];
}

int32_t KeyTonicLetter(int32_t key, uint8_t mode) {
    const int32_t minor = KeyTonicStep(key);
    return mode == KeyTransposition::kMinor ? minor : (minor + kMajorAboveMinor) % kKeyTranspositionLetters;
}

void TonicDistances(int32_t oldTonic, int32_t newTonic, int32_t& up, int32_t& down) {
    if (newTonic > oldTonic) {
        up = newTonic - oldTonic;
        down = kKeyTranspositionLetters - up;
    } else {
        down = oldTonic - newTonic;
        up = kKeyTranspositionLetters - down;
    }
}

int32_t KeyAlterationForKey(GraphicPort* port, Note* note, int32_t key) {
    return KeyAlterationOfLetter(LetterAt(port, note, note->GetStep()), key);
}

int32_t KeyAlterationInForce(GraphicPort* port, Note* note) {
    return KeyAlterationForKey(port, note, KeyInForceAtNote(note));
}

int32_t TranspositionAlterationShift(GraphicPort* port, Note* note, int16_t oldPosition, int32_t newKey) {
    // The key in force is still the old one: the transposition runs before the
    // new key signature is set.
    const int32_t before = KeyAlterationOfLetter(LetterAt(port, note, oldPosition), KeyInForceAtNote(note));
    return KeyAlterationForKey(port, note, newKey) - before;
}

void RespellTransposedNote(GraphicPort* port, WindowSheet*, Note* note, int16_t oldPosition, int32_t newKey) {
    int32_t alteration = TranspositionAlterationShift(port, note, oldPosition, newKey);
    if (alteration == 0) return;
    alteration += AlterationOfCode(note->GetAccidentalCode());
    // Beyond a double sharp or flat the note moves on by letters, each taking
    // the semitones between the two naturals off, so that it keeps its pitch.
    while (alteration > kKeyTranspositionWidestAlteration ||
           alteration < -kKeyTranspositionWidestAlteration) {
        const int32_t direction = alteration > 0 ? 1 : -1;
        alteration -= direction * MoveOneLetter(port, note, direction);
    }
    note->SetAccidentalCode(CodeOfAlteration(alteration));
}

void TransposeNotesForKey(GraphicPort* port, WindowSheet* sheet, Measure* fromMeasure, Measure* toMeasure,
                          DocStaff* docStaff, int32_t newKey, int16_t direction, uint8_t newMode) {
    const int32_t newTonic = KeyTonicLetter(newKey, newMode);
    for (Measure* measure : MeasuresOfRange(fromMeasure, toMeasure, docStaff)) {
        std::string name;
        int8_t oldKey = 0;
        uint8_t oldMode = 0;
        FindKeySignatureInForce(name, measure, docStaff, oldKey, oldMode);
        int32_t up = 0, down = 0;
        TonicDistances(KeyTonicLetter(oldKey, oldMode), newTonic, up, down);
        const int32_t shift = direction == KeyTransposition::kUp ? up : -down;
        std::vector<Stem*> stems;
        for (Note* note :
             NotesOfInKeyTransposition(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff))) {
            const int16_t position = note->GetStep();
            note->SetStep(static_cast<int16_t>(position + shift));
            RespellTransposedNote(port, sheet, note, position, newKey);
            PlaybackUpkeep::UpdateNotePitch(port, note);
            Stem* stem = StemNoteRel::GetStem(note);
            if (stem && std::find(stems.begin(), stems.end(), stem) == stems.end()) stems.push_back(stem);
        }
        // The stems and beams follow the moved notes as they do after a
        // transposition: each beam takes its side and line anew, by the one
        // rule of a beam's place, and a stem without one its direction.
        StemsFollowMovedNotes(port, stems);
    }
}

void RederiveAccidentals(GraphicPort* port, WindowSheet* sheet, Measure* fromMeasure, Measure* toMeasure,
                         DocStaff* docStaff) {
    Document* document = DocumentDocStaffRel::GetDocument(docStaff);
    for (Measure* measure : MeasuresOfRange(fromMeasure, toMeasure, docStaff)) {
        MeasureStaff* measureStaff = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
        std::vector<int16_t> steps;
        for (Note* note : NotesOfInKeyTransposition(measureStaff)) {
            RemoveNoteAccidentals(sheet, document, note);
            if (std::find(steps.begin(), steps.end(), note->GetStep()) == steps.end())
                steps.push_back(note->GetStep());
        }
        for (int16_t step : steps)
            PropagateAccidental(port, sheet, document, measureStaff, step);
    }
}

uint8_t EarlierAccidentalAlteration(Note* note) {
    for (Note* earlier = FindPreviousSamePositionNote(note); earlier;
         earlier = FindPreviousSamePositionNote(earlier))
        if (earlier->FindStaff() == note->FindStaff() && FindNoteAccidental(earlier))
            return earlier->GetAccidentalCode();
    return 0;
}
