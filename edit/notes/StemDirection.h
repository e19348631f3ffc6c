#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class Document;
class GraphicPort;
class MeasureStaff;
class Note;
class Page;
class Selection;
class Stem;
class Voice;
class VoiceSymbol;
class WindowSheet;

// Which way the stem of a new chord points and on which side a new tie bends,
// from the voice settings ("VoicePref") and the other voices of the measure
// staff; the voice queries of the insertion tools; and the core of the
// "En haut" / "En bas" commands, which turn the selected stems.
//
// Stem codes: bit 0 up, bit 1 hidden (Stem::kDown .. Stem::kUpHidden). Whole
// and double-whole chords always get a hidden stem: it still carries their
// notes and fixes the side of their heads.

// Which way the voice's stems point by the voice settings: nullopt where
// they follow their notes' place (the single-voice switch set and no other
// voice of the measure staff in use). A voice alone with the switch cleared
// follows its flag. Where voices share the measure staff, each follows its
// flag when the flags of the voices there set them apart (one of them down);
// when all of them say up, as a new or imported document's settings do, the
// lowest voice there points down and the others up, as an import turns them
// (SharedStaffVoices::DownVoice, by the voices' heights over the measures of
// the staff where they stand together; of two alike the higher numbered), so
// that the lower voice's stems never run through the upper voice's heads and
// an edited measure points as those around it. `enteredStep`: the step of the
// first chord being entered into an empty voice, which counts that voice in
// use at that height. A voice number outside 1 to 8 (a damaged file) reads
// as up.
std::optional<bool> ForcedStemsUp(Voice* voice, std::optional<int16_t> enteredStep = std::nullopt);
// Whether ForcedStemsUp gives the voice a direction, without choosing it.
bool StemsFollowVoiceSettings(Voice* voice);
// The voice whose direction a stem over the notes of several voices follows
// (a cross-staff chord, or a beam over such chords): the first of its notes'
// voices that shares its measure staff with another voice in use, so that
// the stem points where ForcedStemsUp turns that voice, apart from the
// voice beside it; null where each voice of its notes is alone in its
// measure staff.
Voice* SharedStaffVoiceOf(Stem* stem);
// The stem code of a chord of the value being made in the voice for a note at
// the staff step: the voice's direction (ForcedStemsUp), or where that follows
// the notes, up up to the middle line (step 5) and down above it.
uint8_t ChooseStemDirection(Voice* voice, uint8_t valueCode, int16_t step);
// The stem code a chord's stem takes from where its notes now stand, as at
// entry: with the single-voice switch set and no other voice of the measure
// staff in use, up when its highest and lowest notes lie on average at or
// below the middle line, down above it; otherwise (the voice decides, or the
// notes lie on two staves) the stem keeps its direction. A hidden stem stays
// hidden, and a whole or double-whole chord's is always hidden.
uint8_t ChooseChordStemDirection(Stem* stem);
// True when the tie from the first note to the second bends above them: with
// the single-voice switch set and neither note's measure staff holding
// another voice in use, always; otherwise the first note's voice flag.
bool ChooseTieAbove(Note* first, Note* second);

// True when a voice of the measure staff numbered other than `number` holds a symbol.
bool OtherVoiceInUse(MeasureStaff* measureStaff, uint16_t number);
bool VoiceIsEmpty(Voice* voice);
// True when b stands right before or right after a in a's voice (never a itself).
bool AreVoiceNeighbours(VoiceSymbol* a, VoiceSymbol* b);

// Turns every stem of the selection (elements holding Stem*) up or down: a
// hidden stem stays hidden, a whole or double-whole chord's stem is always
// hidden. A beam whose stems turned and now all point one way takes its
// line anew on their side (FitBeamOnSide), as a new beam does: turned stems
// that kept their lengths would slant it steeply, through the staff beside.
// Every selected stem, changed or not, then has its beams refitted and its
// chord symbol, note attributes and beam re-filed in the sheet of the drawing
// context. A stem without notes fails with "n".
void SetStemsDirection(GraphicPort* port, WindowSheet* sheet, Selection& stems, uint8_t up);
// Refits the stems of every beam the stem belongs to (FitStemsToBeam); flags
// are left alone.
void RefitStemBeams(GraphicPort* port, Stem* stem);
// After their notes moved to other steps, the stems point and reach as they
// would had the notes been entered where they now stand: an unbeamed stem
// takes the direction its notes' place gives (ChooseChordStemDirection) and
// the default length from its end note (Stem::DefaultLength); a beam over
// moved notes takes its side and its line anew, as a new beam does, and its
// stems end on it. A cross-staff beam or a partial beam on one stem, laid
// out by hand, is only refitted to its stems.
void StemsFollowMovedNotes(GraphicPort* port, const std::vector<Stem*>& stems);

// The voices of the measure staff that hold a symbol: bit n for voice n
// (numbers 1 to 31; a voice numbered otherwise, of a damaged file, counts as
// none). What StemsFollowVoicesInUse compares.
uint32_t VoicesInUseOf(MeasureStaff* measureStaff);

// The one home of the rule that two voices sharing a staff in a measure
// point apart, which every door that brings a voice into a measure staff or
// empties one goes through (note, rest and chord entry, paste, recording,
// erasing, cutting, a duration change): after an edit changed which voices
// of the measure staff hold symbols (`before`, VoicesInUseOf before it), each
// stem of a voice that the settings direct (ForcedStemsUp) and that points
// the other way turns, taking the length entry gives it, and a voice left
// alone whose stems follow their notes' place (the single-voice switch set)
// takes them from where its notes stand (ChooseChordStemDirection), as entry
// gives them; a beam over such stems takes its side and line anew. A voice
// entered alone took its stems from its notes' place, and a voice entered
// beside others from the voices in use then; the stems follow the voices in
// use now. Nothing when the voices in use are those before: stems the user
// turned stay. True when a stem turned.
bool StemsFollowVoicesInUse(GraphicPort* port, MeasureStaff* measureStaff, uint32_t before);

// The voices in use of every measure staff of a document, noted before an
// edit that may bring voices in or empty them anywhere (a paste, an erasure
// of a marked range, a cut, a duration change): StemsFollow then lets each
// measure staff whose voices in use changed point as StemsFollowVoicesInUse
// says. A measure staff the edit made counts as holding no voice before.
class VoicesInUseBefore {
public:
    explicit VoicesInUseBefore(Document* document);
    // True when a stem turned (the window is then redrawn in full).
    bool StemsFollow(GraphicPort* port) const;

private:
    Document* _document;
    std::map<MeasureStaff*, uint32_t> _before;
};

// The stem-up and stem-down commands over the drawing context's document: for
// each document staff, the selected stems of the voice (all voices when the
// tool bar shows them all) are turned; then the drawn-object cache is emptied.
void SetStemDirectionAllStaves(GraphicPort* port, WindowSheet* sheet, bool up, int16_t voice);
