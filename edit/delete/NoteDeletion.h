#pragma once

#include <cstdint>

class Chords;
class Document;
class GenericNote;
class GraphicPort;
class MarkIrreg;
class MarkValue;
class Note;
class Stem;
class VoiceSymbol;
class WindowSheet;

// The deletion of one note head and the repair of everything that hung on it:
// its ties (with both marks), its attributes, its playback events and those of
// the notes it was tied to, its stem (end, direction, head sides, beam, flag),
// its chord, its voice, its chord symbol, and the accidentals of the next note
// of the voice on the same step. A chord that loses its last note leaves its
// voice and the later music sounds earlier; nothing takes its place, and the
// voice is not respaced. Inside the caller's edit step; a null sheet means
// that no window shows the score.

// Acts only when the note's voice has the given number or allVoices is set;
// otherwise it does nothing at all. Without `redraw` nothing is drawn again
// and the accidentals of the next note are left as they are: the caller
// takes the whole staff or page away (its objects may no longer be drawable)
// and redraws the window.
void DeleteNote(GraphicPort* port, WindowSheet* sheet, Document* document, Note* note, int16_t voice,
                bool allVoices, bool redraw = true);

// Deletes every attribute of the note, a tie with both its marks.
void DeleteNoteAttributes(WindowSheet* sheet, Document* document, GenericNote* note);
// Deletes the tie of the mark with both its marks, erased first; the note at
// the other end keeps its own events until they are rebuilt ("mrk").
void DeleteTieOfMark(WindowSheet* sheet, MarkValue* mark);
// The chord, which holds no note any more, leaves its voice (an emptied voice
// leaves its measure staff and is destroyed) and its chord symbol, with its
// attributes, and is destroyed.
void RemoveChordFromVoice(WindowSheet* sheet, Document* document, Chords* chord);
// The attributes of a chord that goes: a tuplet mark through
// RemoveTupletMark, any other erased, its glyph or font given back, unlinked
// and destroyed.
void DeleteChordAttributes(WindowSheet* sheet, Document* document, Chords* chord);
// A tuplet mark of a chord or rest that goes, for the deletion of either: the
// tuplet goes with its last mark, else its other marks are drawn again and
// the step's Undo and Redo redraw the window in full.
void RemoveTupletMark(WindowSheet* sheet, MarkIrreg* mark);
// A stem that holds no note any more: its beam dissolved, its flag given back,
// then out of its chord symbol and destroyed.
void DeleteStem(GraphicPort* port, WindowSheet* sheet, Document* document, Stem* stem, bool noSplit);

// The chords at the two ends of the ties of a note, and the grace chord that
// a grace note leaves while it keeps other notes.
struct TieNeighbours {
    VoiceSymbol* tiedFrom = nullptr;
    VoiceSymbol* tiedTo = nullptr;
    VoiceSymbol* keptGraceChord = nullptr;
};
// Removes the note's events (with its chord's time when it is the chord's
// last note) and names the chords at the other ends of its ties.
TieNeighbours RemoveNoteEvents(Note* note);
// The chords that were tied to a deleted note sound on their own again. The
// voice of a grace chord that lost a note is timed again: a tie across it may
// join its sounds once no grace note of its pitch stands between.
void RebuildTieNeighbourEvents(const TieNeighbours& neighbours);

// The next (previous) note of the measure after (before) the note's chord
// symbol on the same staff and step, in any voice; null when there is none.
Note* FindNextNoteAtPosition(Note* note);
Note* FindPreviousNoteAtPosition(Note* note);
// The same for notes of the note's own voice only.
Note* FindNextVoiceNoteAtPosition(Note* note);
