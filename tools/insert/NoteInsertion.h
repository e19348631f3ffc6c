#pragma once

#include <cstdint>

class Chords;
class Document;
class GenericNote;
class GraphicPort;
class Measure;
class MeasureStaff;
class MeasureSymbol;
class Stem;
class SystemCrd;
class Voice;
class WindowSheet;
class WindowZuna;

// The note palette's click: one note head on the staff step under the point.
// On the stem of a chord of the current voice the note joins that chord when
// the chord has the same value and the same kind (grace or ordinary);
// elsewhere a new chord of one note, its stem and flag is made at the clicked
// place of the measure. The note takes the accidental the key implies, its
// sound events, the chord's heads are arranged, and the voice is respaced and
// re-beamed as the document's note preferences ask. The operations below are
// public: the MIDI input and import build chords from pitches through them.
//
// A chord that would make its voice last longer than the meter (automatic
// spacing on) is refused before anything is made, so that the click leaves
// the document exactly as it was and its edit step holds nothing to undo.
class NoteInsertion {
public:
    // The note tool. x is measured from the page's left margin, y from the top
    // of the system, as the dispatcher hands them over; the dispatcher has
    // opened the edit step and updates the window afterwards. The window may
    // be null (no full redraw is asked for then). True when a note was added.
    static bool InsertNoteAtPoint(SystemCrd& crd, int16_t voice, GraphicPort* port, int32_t x, int32_t y,
                                  const char* descriptor, WindowSheet* sheet, bool allVoices,
                                  WindowZuna* window);

    // The voice of that number in the measure staff, created when it has none.
    static Voice* FindOrCreateVoice(MeasureStaff* measureStaff, uint16_t number);
    // The voice of that number in the measure staff, or null.
    static Voice* FindVoice(MeasureStaff* measureStaff, uint16_t number);
    // The size at which chords and rests measure the header they are drawn
    // after (the voice-symbol drawing context's). A click is turned into a
    // place with the same header, so that a note or a rest is drawn where it
    // was clicked whatever the staff's line space.
    static constexpr int32_t kVoiceSymbolHeaderSize = 100;
    // The horizontal place of a click in thousandths of the measure's usable
    // width: (xm - header) * 1000 / (width - header), truncated, where xm is
    // the click relative to the measure's left edge and the header is
    // measured at `headerSize` (kVoiceSymbolHeaderSize for what a voice holds,
    // the staff's line space for the symbols of a measure staff). False for a
    // measure without usable width (its header fills it): nothing can be put
    // there.
    static bool PositionInMeasure(GraphicPort* port, Measure* measure, int32_t headerSize, int32_t xm,
                                  int32_t& position);
    // Whether a chord or rest newly clicked at the position is laid out with
    // its measure: always with automatic spacing; without it, a symbol stays
    // where it was clicked, unless the click fell in the measure's header (a
    // negative position) or past its end (a click right of a system's last
    // bar line finds the last measure), which are no places inside the
    // measure: the symbol is then laid out with its voice, each symbol at the
    // place of the moment it starts at.
    static bool LaysOutClickedSymbol(bool autoSpacing, int32_t position);
    // A new chord (a grace chord when grace) of one note at the staff step in
    // the voice, with its stem at the position (thousandths) and the head
    // glyph; inserted into the measure and the voice at their ordered places.
    // Returns the note's stem. A caller that makes chords in their order may
    // name the chord symbol it made last in the measure (`after`): the
    // measure's symbols are then searched from it on (see
    // MeasureMeasureSymbolRel::InsertFrom).
    static Stem* NewChordAt(GraphicPort* port, Document* document, MeasureStaff* measureStaff, Voice* voice,
                            uint8_t valueCode, int32_t position, int16_t step, const char* headName,
                            bool grace, MeasureSymbol* after = nullptr);
    // Adds a head at the step to the chord and its stem; with the single-voice
    // switch set and no other voice of the measure staff in use, the stem's
    // direction is chosen again from its outer notes. Returns the new note.
    static GenericNote* AddNoteToChord(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                       Chords* chord, Stem* stem, int16_t step, const char* headName,
                                       bool grace);
    // The stem reaches the preference stem length (percent of the line space)
    // beyond its outer note, and at least the staff (Stem::DefaultLength).
    static void SetDefaultStemLength(Stem* stem);
    // The note's drawn accidental made anew for its place in the measure, and
    // that of the next note of the measure on the same step.
    static void ApplyInsertedNoteAccidental(GraphicPort* port, WindowSheet* sheet, GenericNote* note);
    // Gives an ordinary note its NoteOn and NoteOff at the moments its chord
    // starts and ends in its voice.
    static void AttachNoteSound(GraphicPort* port, GenericNote* note);

    // Whether the voice's durations (grace chords left out, null voice 0)
    // plus the added duration exceed the measure's meter.
    static bool WouldOverfill(Voice* voice, Measure* measure, double added);
};
