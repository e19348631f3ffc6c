#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class Chords;
class Document;
class GenericNote;
class GraphicPort;
class Measure;
class Note;
class Voice;
class WindowSheet;

// "Changer les durées": the selected notes' chords get a new note value and a
// new number of augmentation dots, and everything that follows from the value
// is brought into line: the beams through the selected notes are dissolved
// (every stem of such a beam gets the default stem length and, from the eighth
// on, its flag back), the heads, flag, stem visibility and dots are picked
// anew and the chords' playback events are made again, so that the later
// chords of the voice move by the difference. The chords' ties stay, a tie
// over a bar line too: their notes keep their pitches and their order, and
// tied notes go on sounding as one.
// Grace notes lose their beam but keep their value. The chords keep their
// places; the command lays the measures it changed (ChangedMeasures) out
// again where the document spaces automatically. Inside the caller's edit
// step.
class ModifyNoteDuration {
public:
    // The value codes accepted: 11 double whole, 1, 2, 4, 8 .. 128; any other
    // fails with "0" when a chord is changed.
    ModifyNoteDuration(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t value,
                       int16_t dots);

    // Every document staff in turn: its notes in the marked area of the edit
    // range, in the voice (every voice when the tool bar shows them all).
    void Apply(int16_t voice);
    // The notes of one staff: first every beam through them goes, then each
    // selected ordinary note's chord is changed and filed again in the sheet.
    void Execute(const std::vector<GenericNote*>& notes);
    void ChangeChordDuration(Chords* chord);
    // The measures whose chords Execute changed, in the order first changed.
    const std::vector<Measure*>& ChangedMeasures() const { return _changedMeasures; }
    // The measures of a voice that filled its meter before the change and
    // falls short of it now: no rest takes the time the shortened chords
    // gave back, as none takes a deleted chord's.
    std::vector<Measure*> MeasuresLeftShort() const;

    // The head glyph key of a value ("DoppioIntero", "Intero", "Meta",
    // "Quarto"); a code outside the table fails with "0".
    static const char* HeadNameOf(uint8_t value);

private:
    void DissolveStemBeams(GenericNote* note);
    static std::vector<std::pair<Note*, Note*>> ChordTies(Chords* chord);
    void RepickNoteHeads(Chords* chord);
    void RepickFlagAndStem(Chords* chord);
    void ReplaceDots(Chords* chord);

    GraphicPort* _port;
    WindowSheet* _sheet;
    Document* _document;
    int16_t _value;
    int16_t _dots;
    std::vector<Measure*> _changedMeasures;
    // Each changed voice's duration before its first chord changed, whole notes.
    std::map<Voice*, double> _totalsBefore;
};
