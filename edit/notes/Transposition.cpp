#include "edit/notes/Transposition.h"

#include "display/CrdElement.h"
#include "display/ListElem.h"
#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/notes/AccidentalUpkeep.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/TieBreaking.h"
#include "edit/notes/TransposedSlurs.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kTranspositionFile = "ZunaNote";
constexpr int16_t kOctaveSemitones = 12;
constexpr int16_t kOctaveSteps = 7;
// The largest alteration a single sign can give: a double sharp or flat.
constexpr int32_t kTranspositionWidestAlteration = 2;

using namespace AccidentalKinds;

struct IntervalInTransposition {
    int16_t semitones;
    int16_t steps;
};

// "à l'unisson", then diminished, minor/perfect, major and augmented of each
// degree from the second to the octave, as the dialog lists them.
constexpr IntervalInTransposition kChromaticIntervals[] = {
    {0, 0},                             // à l'unisson
    {0, 1},  {1, 1},  {2, 1},  {3, 1},  // secondes
    {2, 2},  {3, 2},  {4, 2},  {5, 2},  // tierces
    {4, 3},  {5, 3},  {6, 3},           // quartes
    {6, 4},  {7, 4},  {8, 4},           // quintes
    {7, 5},  {8, 5},  {9, 5},  {10, 5}, // sixièmes
    {9, 6},  {10, 6}, {11, 6}, {12, 6}, // septièmes
    {11, 7}, {12, 7}, {13, 7},          // octaves
};
static_assert(std::size(kChromaticIntervals) ==
              Transposition::kLastChromaticChoice - Transposition::kFirstChromaticChoice + 1);

// The places whose signs are decided afresh: a measure staff and a step.
using PlaceInTransposition = std::pair<MeasureStaff*, int16_t>;

void AddPlace(std::vector<PlaceInTransposition>& places, Note* note) {
    const PlaceInTransposition place{MeasureStaffOfNote(note), note->GetStep()};
    if (place.first && std::find(places.begin(), places.end(), place) == places.end())
        places.push_back(place);
}

// Erases the chord, and the chords its beam joins (their stems follow the
// beam's new line), while they still stand where they were drawn; each once.
void EraseChordAndItsBeam(WindowSheet* sheet, std::vector<ChordSymbol*>& erased, ChordSymbol* chordSymbol) {
    std::vector<ChordSymbol*> joined{chordSymbol};
    if (Beam* beam = FindBeamOfBeamSymbol(chordSymbol->FirstStem()))
        for (BeamMarker* marker : beam->Markers())
            if (auto* stem = dynamic_cast<Stem*>(marker->GetHolder()))
                joined.push_back(ChordSymbolStemRel::GetChordSymbol(stem));
    for (ChordSymbol* each : joined) {
        if (!each || std::find(erased.begin(), erased.end(), each) != erased.end()) continue;
        if (sheet) sheet->Remove(each, true, true);
        erased.push_back(each);
    }
}

// The pitches a note's sound events can carry.
constexpr int32_t kLowestPitch = 0;
constexpr int32_t kHighestPitch = 127;

bool SoundsWithinRange(int32_t pitch) {
    return pitch >= kLowestPitch && pitch <= kHighestPitch;
}

// The selected notes of each document staff in turn (score order) whose new
// pitch stays within what a sound event carries (the others stay as they
// are), with the ties to notes outside the staff's selection removed; the
// move is applied to each note, then the signs of the steps the notes left
// and reached are decided afresh, the stems, beams and slurs follow the
// notes' new places (the slurs by the steps moved) and the chords are filed again.
template <class Move, class Fits>
void TransposeSelected(GraphicPort* port, WindowSheet* sheet, int16_t voice, int16_t steps, Move&& move,
                       Fits&& fits) {
    Document* document = EditRange::From().document;
    Selection staves = SelectAllDocStaves();
    for (ListElem* staffElement : SelectionIterator(staves)) {
        const DocStaffCrd& staff = *static_cast<DocStaffElement*>(staffElement)->GetCrd();
        std::vector<Note*> notes = SelectedNotesOf(port, staff, voice);
        notes.erase(std::remove_if(notes.begin(), notes.end(), [&](Note* note) { return !fits(note); }),
                    notes.end());
        if (notes.empty()) continue;
        BreakTiesToUnselectedNotes(sheet, notes);
        std::vector<PlaceInTransposition> places;
        std::vector<ChordSymbol*> chords;
        std::vector<ChordSymbol*> erased;
        for (Note* note : notes) {
            ChordSymbol* chordSymbol = ChordSymbolOf(note);
            if (chordSymbol && std::find(chords.begin(), chords.end(), chordSymbol) == chords.end()) {
                chords.push_back(chordSymbol);
                EraseChordAndItsBeam(sheet, erased, chordSymbol);
            }
            AddPlace(places, note);
            // Whether the note shows a sign of an alteration of its own.
            const bool ownSign = FindNoteAccidental(note) && note->GetAccidentalCode() != kNatural;
            RemoveNoteAccidentals(sheet, document, note);
            move(note, ownSign);
            AddPlace(places, note);
        }
        for (const PlaceInTransposition& place : places)
            PropagateAccidental(port, sheet, document, place.first, place.second);
        std::vector<Stem*> stems;
        for (Note* note : notes) {
            PlaybackUpkeep::UpdateNotePitch(port, note);
            Stem* stem = StemNoteRel::GetStem(note);
            if (stem && std::find(stems.begin(), stems.end(), stem) == stems.end()) stems.push_back(stem);
        }
        StemsFollowMovedNotes(port, stems);
        std::vector<MeasureStaff*> measureStaves;
        for (const PlaceInTransposition& place : places)
            if (std::find(measureStaves.begin(), measureStaves.end(), place.first) == measureStaves.end())
                measureStaves.push_back(place.first);
        MoveSlursWithChords(sheet, measureStaves, chords, steps);
        for (ChordSymbol* chordSymbol : erased)
            RedrawChangedChord(sheet, chordSymbol);
    }
    ClearRegionObjectCache();
}

} // namespace

void IntervalOfChoice(int16_t choice, int16_t& semitones, int16_t& steps) {
    if (choice < Transposition::kFirstChromaticChoice || choice > Transposition::kLastChromaticChoice)
        AssertFailed("0", kTranspositionFile, __LINE__);
    const IntervalInTransposition interval =
        kChromaticIntervals[choice - Transposition::kFirstChromaticChoice];
    semitones = interval.semitones;
    steps = interval.steps;
}

void TransposeSelection(GraphicPort* port, WindowSheet* sheet, int16_t direction, int16_t mode,
                        int32_t octaves, int16_t chromaticChoice, int32_t diatonicChoice, int16_t voice) {
    const int16_t sign = direction == Transposition::kUp ? 1 : -1;
    if (mode == Transposition::kChromatic) {
        int16_t semitones = 0, steps = 0;
        IntervalOfChoice(chromaticChoice, semitones, steps);
        semitones = static_cast<int16_t>(sign * (semitones + kOctaveSemitones * octaves));
        steps = static_cast<int16_t>(sign * (steps + kOctaveSteps * octaves));
        if (semitones == 0 && steps == 0) return;
        TransposeChromatically(port, sheet, semitones, steps, voice);
    } else if (mode == Transposition::kDiatonic) {
        const auto steps = static_cast<int16_t>(
            sign * (kOctaveSteps * octaves + diatonicChoice - Transposition::kFirstDiatonicChoice));
        if (steps == 0) return;
        TransposeDiatonically(port, sheet, steps, voice);
    }
}

void TransposeChromatically(GraphicPort* port, WindowSheet* sheet, int16_t semitones, int16_t steps,
                            int16_t voice) {
    TransposeSelected(
        port, sheet, voice, steps, [&](Note* note, bool) { TransposeNote(port, note, semitones, steps); },
        [&](Note* note) { return SoundsWithinRange(SoundingPitch(port, note) + semitones); });
}

void TransposeDiatonically(GraphicPort* port, WindowSheet* sheet, int16_t steps, int16_t voice) {
    TransposeSelected(
        port, sheet, voice, steps,
        [&](Note* note, bool ownSign) { TransposeNoteDiatonically(port, note, steps, ownSign); },
        [&](Note* note) {
            // The pitch the note would take, tried and put back: the key and
            // the measure decide it.
            const int16_t step = note->GetStep();
            const uint8_t code = note->GetAccidentalCode();
            const bool ownSign = FindNoteAccidental(note) && code != kNatural;
            TransposeNoteDiatonically(port, note, steps, ownSign);
            const int32_t pitch = SoundingPitch(port, note);
            note->SetStep(step);
            note->SetAccidentalCode(code);
            return SoundsWithinRange(pitch);
        });
}

void TransposeNote(GraphicPort* port, Note* note, int16_t semitones, int16_t steps) {
    const int32_t target = SoundingPitch(port, note) + semitones;
    note->SetStep(static_cast<int16_t>(note->GetStep() + steps));
    if (KeyPitch(port, note) == target) {
        note->SetAccidentalCode(ImpliedAccidental(port, note));
        return;
    }
    int32_t difference = target - NaturalPitch(port, note);
    // Only intervals that would need a triple sign get here: the next degree.
    while (difference > kTranspositionWidestAlteration || difference < -kTranspositionWidestAlteration) {
        note->SetStep(static_cast<int16_t>(note->GetStep() + (difference > 0 ? 1 : -1)));
        difference = target - NaturalPitch(port, note);
    }
    note->SetAccidentalCode(AlterationForDifference(difference));
}

void TransposeNoteDiatonically(GraphicPort* port, Note* note, int16_t steps, bool ownSign) {
    note->SetStep(static_cast<int16_t>(note->GetStep() + steps));
    if (ownSign) return;
    // The key decides the pitch of a note without a sharp or flat of its
    // own, also under an earlier note of the measure altered otherwise: the
    // signs of its step are decided afresh, so it then shows the key's.
    note->SetAccidentalCode(ImpliedAccidental(port, note));
}
