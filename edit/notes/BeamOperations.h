#pragma once

#include <cstdint>
#include <string>

class Beam;
class BeamMarker;
class BeamSymbol;
class Document;
class GraphicPort;
class NotePref;
class Voice;
class WindowSheet;

// Beaming by the beat: one stem or rest (a beam symbol) hung onto the beam of
// the one before it by the beat grouping of the document's note preferences,
// beams on single notes, symbols taken out of their beam, beams dissolved,
// flags removed when a stem joins a beam and given back when it leaves, and a
// beam's redraw. SetCurrentNotePref publishes the document's choices first.
//
// Durations are thousandths of a whole note, dots and tuplets included; beats
// count from 1.

// The beaming context: the document, its port and the grouping choices read
// from its NotePref. Answers the 7/8 grouping code.
int16_t SetCurrentNotePref(Document* document, GraphicPort* port);
// The grouping choices in force, for callers that report or test them.
struct BeamGrouping {
    int16_t binary = 6;
    int16_t ternary = 9;
    int16_t compound = 11;
    int16_t fiveEight = 13;
    int16_t sevenEight = 16;
    int16_t subgroupType = 4;
    int16_t subgroupCompletion = 8;
    uint8_t stemsOnRests = 0;
    int16_t singleNoteBeam = 12;
};
const BeamGrouping& CurrentBeamGrouping();

// Choice codes of the NotePref beam options.
namespace BeamChoice {
constexpr int16_t kEachBeat = 5, kPairs = 6, kAllBeats = 7;
constexpr int16_t kTernaryEach = 8, kTernaryAll = 9;
constexpr int16_t kCompoundPairs = 10, kCompoundThrees = 11, kCompoundAll = 12;
constexpr int16_t kFiveTwoThree = 13, kFiveThreeTwo = 14, kFiveAll = 15;
constexpr int16_t kSevenFourThree = 16, kSevenThreeFour = 17, kSevenAll = 18;
constexpr int16_t kSubgroupNone = 4, kSubgroupEighth = 5, kSubgroupLargest = 6;
constexpr int16_t kCompleteSubgroups = 7, kLeaveSubgroups = 8;
constexpr int16_t kSingleNoteBeamed = 11, kSingleNoteUnbeamed = 12;
} // namespace BeamChoice

// Join modes across beats: joined by the eighth beam, by the largest value, in one group.
constexpr int kJoinByEighth = 1;
constexpr int kJoinByLargest = 2;
constexpr int kJoinInGroup = 3;

// The beam of the symbol's first marker; "beamSymbol" for a null symbol.
Beam* GetBeam(BeamSymbol* symbol);
// The same without the failure: null for a null symbol.
Beam* FindBeamOfBeamSymbol(BeamSymbol* symbol);
BeamMarker* GetBeamMarker(BeamSymbol* symbol);

// Whether a value code can be beamed: from the eighth on, not the double whole.
bool IsBeamableValue(uint8_t code);
// Whether the beam symbol cannot be beamed: not from an eighth on, or lasting
// longer than one beat.
bool IsUnbeamable(BeamSymbol* symbol);
bool StemHasGraceNote(BeamSymbol* symbol);
// The voice of the symbol: the rest's, or that of the chord of the stem's first note.
Voice* VoiceOfBeamSymbol(BeamSymbol* symbol);
void BeamSymbolSpan(BeamSymbol* symbol, double& start, double& end);
// While one lives, the starts of the symbols of a voice are summed in one walk
// of the voice and remembered, instead of a walk for every span asked: its
// holder changes no voice's symbols, their order or their durations while it
// holds (a pass that only beams them). Builds with debug checks sum again at
// every remembered answer and fail when the two differ.
class BeamSpansHeld {
public:
    BeamSpansHeld();
    ~BeamSpansHeld();
    BeamSpansHeld(const BeamSpansHeld&) = delete;
    BeamSpansHeld& operator=(const BeamSpansHeld&) = delete;
};
int16_t BeatNumberOf(BeamSymbol* symbol);
// The beam symbol of the voice symbol before: the rest, or the stem of the
// chord's first note; null for none.
BeamSymbol* PreviousBeamSymbol(BeamSymbol* symbol);
BeamSymbol* PreviousBeamableSymbol(BeamSymbol* symbol);

// Whether beats b and pb (b after pb) join in a measure of n beats, and by
// which mode.
bool CanJoinAcrossBeats(int16_t beat, int16_t previousBeat, int16_t beats, int& mode);
Beam* JoinSameBeat(BeamSymbol* symbol, BeamSymbol* previous);
Beam* JoinAcrossBeats(BeamSymbol* symbol, BeamSymbol* previous, int mode);
Beam* BeamSingleNote(BeamSymbol* symbol);
// Automatic beaming of one symbol: the beam it now belongs to, or null.
Beam* AttachToPreviousBeam(BeamSymbol* symbol);

// Takes the symbol out of its beam: its marker leaves the beam and is
// deleted, its flag comes back, and the beam is deleted (a cross-staff one
// unlinked from its measure first) when no marker is left.
void RemoveFromBeam(GraphicPort* port, WindowSheet* sheet, BeamSymbol* symbol);
// Dissolves the symbol's whole beam; false when it has none. A cross-staff
// beam stays unless includeCrossStaff (true is answered all the same).
bool Unbeam(GraphicPort* port, WindowSheet* sheet, BeamSymbol* symbol, bool includeCrossStaff);

// Every flag of the symbol unlinked, its glyph released and deleted.
void RemoveFlags(BeamSymbol* symbol);
// A stem from an eighth on gets the preferences' stem length and its flag back.
void RestoreFlag(BeamSymbol* symbol);
// "8\xA1" .. "128\xA1"; any other value fails with "0".
std::string FlagNameForValue(uint8_t value);

// Sheet upkeep; nothing when the sheet is null.
void RedrawBeam(GraphicPort* port, WindowSheet* sheet, Beam* beam);
void EraseBeam(GraphicPort* port, WindowSheet* sheet, Beam* beam);
void RedrawBeamSymbol(GraphicPort* port, WindowSheet* sheet, BeamSymbol* symbol);
