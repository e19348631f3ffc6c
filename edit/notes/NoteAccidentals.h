#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Accident;
class Document;
class FontSymbol;
class GenericNote;
class GraphicPort;
class MarkValue;
class MeasureStaff;
class Note;
class Stem;
class WindowSheet;
class WindowZuna;

// Signs of notes of one chord (or of chords striking together on a staff)
// less than this many steps apart stand in separate columns.
constexpr int kAccidentalColumnReach = 6;

// A note's accidental is two things: its kind (the byte of the note that fixes
// the alteration it sounds with, AccidentalKinds) and an optional drawn sign,
// an Accident on the note. These services set the kind and the sign from a
// palette descriptor ("_Diesis_", "_Bemolle_(" ...), toggle them off again,
// give the neighbouring notes at the same staff step the signs that the
// accidental scope requires ("toute la mesure" or "une seule note"), and
// place the signs of a chord in columns. They run inside the caller's edit
// step; with a sheet, signs are filed in it as they come and go.

// The note's first sign, null without one.
Accident* FindNoteAccidental(GenericNote* note);
// Takes every sign off the note: out of the sheet (its cells marked for
// repainting), unlinked, its glyph released in the note's document, deleted.
void RemoveNoteAccidentals(WindowSheet* sheet, Note* note);
// The nearest earlier (later) note of the note's voice at the same staff
// step, the other notes of its own chord included; null when there is none.
Note* FindPreviousSamePositionNote(Note* note);
Note* FindNextSamePositionNote(Note* note);
// False when an in-measure clef of the measure staff lies strictly between the
// stems of a and b.
bool NoMovingClefBetween(GraphicPort* port, MeasureStaff* measureStaff, Note* a, Note* b);
// The kind in force at the note from the notes before it at its step in its
// voice and measure (with no in-measure clef between), else the key's.
uint8_t AccidentalInForce(GraphicPort* port, Note* note);
// The one placement of a chord's signs, which every door that gives a note a
// sign calls (a palette click, a note clicked or recorded into a chord, a
// paste, a transposition, a note dragged, the import, the note options):
// the signs of the stem's notes set in columns, walking from the highest
// note down, each sign in the column nearest the heads that no sign of a
// note of its staff within 5 steps holds already. A column is as wide as
// the widest sign and a fifth of a line space, and no narrower than the
// accidental gap (`gap`, page units, else the published one); a column
// stands further left where the ink of one of its signs would come within
// that fifth of a sign of the columns before it at the same height (a sign
// drawn left of a ledger line that crosses it, say). Signs the sheet holds
// and that move are filed again where they now stand. True when a sign moved.
bool SetChordAccidentalColumns(GraphicPort* port, Stem* stem, WindowSheet* sheet = nullptr);
bool SetChordAccidentalColumns(GraphicPort* port, Stem* stem, WindowSheet* sheet, int32_t gap);
// The signs of the notes of several stems that strike together on one staff
// set in one set of columns, the same way, all of them walked from the
// highest note down; each stem's signs stand its distance further right
// (page units, negative for left) of where its own heads would put them.
// True when a sign moved.
bool SetMomentAccidentalColumns(GraphicPort* port, const std::vector<std::pair<Stem*, int32_t>>& stems);
// The document's glyph "#" ["G"] letter of the kind, acquired.
FontSymbol* AcquireAccidentalGlyph(GraphicPort* port, Document* document, uint8_t kind, Note* note);
// The kind that moves a natural degree by the difference in semitones (-2
// to 2); another difference fails with "0".
uint8_t AlterationForDifference(int32_t difference);
// The glyph name of a descriptor ("#", "G" for grace, the letter, "(" when
// bracketed); the kind is written when the descriptor names one. A null
// descriptor fails with "descriptor".
std::string AccidentalGlyphNameFromDescriptor(const char* descriptor, uint8_t& kind, bool grace);
// The kind a sign's glyph name stands for, by its long name or its letter.
uint8_t AccidentalKindOfGlyph(Accident* accident);

// While one lives, the signs are set for notes of voices whose notes, steps,
// clefs and keys do not change meanwhile (an import setting the signs of the
// notes it wrote): each voice's notes are walked once for the neighbours at
// every step, each note's implied kind is worked out once, and each measure
// staff is looked at once for in-measure clefs. The signs come and go as they
// do without it. Builds with debug checks work each remembered answer out
// again and fail when the two differ.
class NoteAccidentalsHeld {
public:
    NoteAccidentalsHeld();
    ~NoteAccidentalsHeld();
    NoteAccidentalsHeld(const NoteAccidentalsHeld&) = delete;
    NoteAccidentalsHeld& operator=(const NoteAccidentalsHeld&) = delete;
};

// Gives the note, and the next note at its step in its voice, the signs that
// the accidental scope in force requires; the caller has removed the note's
// own signs.
void PropagateAccidental(GraphicPort* port, WindowSheet* sheet, Note* note);
void PropagateAccidentalSingleNote(GraphicPort* port, WindowSheet* sheet, Note* note);
// Sets the note's kind and sign from a descriptor: a click with the kind the
// note already has takes the alteration off (back to the key's); a bracketed
// sign is toggled on its own and not propagated, and a bracketed sign of the
// kind the note already has keeps that kind; a bracketed sign clicked off
// leaves the plain sign when the note's alteration still needs one.
// Recomputes the note's pitch.
// Writes the descriptor's kind.
bool SetNoteAccidental(GraphicPort* port, WindowSheet* sheet, Note* note, const char* descriptor,
                       uint8_t& kind);

// Deletes every tie with an end on the note, with the handles the window
// shows for it, and spreads again the ties left between the two chords.
void RemoveNoteTies(WindowZuna* window, GraphicPort* port, Note* note);
// Deletes the one tie that the mark ends, the same way.
void RemoveTieOfMark(WindowZuna* window, GraphicPort* port, MarkValue* mark);
// Gives two notes that were tied their own sound events again: installed by
// the playback layer; nothing until then.
using SplitTiedNoteEventsHook = void (*)(GraphicPort* port, Note* first, Note* second);
void SetSplitTiedNoteEventsHook(SplitTiedNoteEventsHook hook);
