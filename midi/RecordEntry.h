#pragma once

#include <cstdint>
#include <vector>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class Voice;
class VoiceSymbol;
class WindowSheet;

// What real-time recording and step entry share: the voice MIDI input writes
// into, the staff it records, the clef and key a played note is written
// under, the tempo that sets the recording's clock units per quarter, and the
// emptying of the part of a measure that a recording replaces. Main thread.
namespace RecordEntry {

// The voice chosen in the main toolbar's voice filter (voice 1 when it shows all voices).
int16_t EntryVoiceNumber();

// The first document staff whose record switch is on, or null.
DocStaff* ArmedStaff(Document* document);
// The staff to record into: the caret's document staff when it belongs to
// the same staff group as the armed staff, else the armed staff.
DocStaff* ChooseRecordStaff(DocStaff* armed, MeasureStaff* caretCell);

// The clef kind in force at horizontal position x of the measure staff: a
// clef change of the measure counts from its place on (treble without any).
uint8_t ClefKindInForce(MeasureStaff* measureStaff, int32_t x);
// Where a played key is written at position x of the measure staff: the staff
// step (bottom line 1) and the accidental code (0 natural, 1 sharp, 2 flat): a
// black key is the sharp of the note below, or in a flat key the flat of the
// note above.
void SpellPlayedKey(MeasureStaff* measureStaff, int32_t x, int key, int16_t& step, uint8_t& accidental);

// Seconds per quarter note of the tempo in force where the measure starts (a
// mark at its very start, else the last mark before it); 1.0 without any.
double SecondsPerQuarter(Document* document, Measure* measure);
// Clock units of the measure at the division (units per quarter): the beats
// it plays (PlayedBeats) x division x 4 / beat unit.
int32_t MeasureTicks(Measure* measure, int32_t division);
// The longest value with at most two dots that lasts at most `ticks` at the
// division (units per quarter): its length, with its value code and dots; 0
// when not even a 128th does.
int32_t LongestValueWithin(int32_t ticks, int32_t division, int16_t& value, int16_t& dots);
// The symbol of the voice after which a symbol that starts at t (clock units
// from the measure's start) belongs: the last one that starts before t; null
// when none does (the new symbol comes first). Grace chords take no time.
VoiceSymbol* SymbolStartingBefore(Voice* voice, int32_t t, int32_t division);
// Whether a chord of the entry voice of the measure staff starts at or after t.
bool EntryChordFrom(MeasureStaff* measureStaff, int32_t t, int32_t division);
// Makes room for a recording in the entry voice of the measure staff from lo
// to hi (clock units from the measure's start), keeping what lies outside:
// every chord that starts inside and every rest that reaches into the span
// goes, with its sound events, its ties and the slurs that begin or end on
// it; a chord that starts before lo and sounds past it is shortened to end
// by lo (a chord in a tuplet goes instead). Rests then fill what the voice
// lacks before lo, so that the recording is written where it was played, and
// the time between hi and the music kept after the span, which so keeps its
// place. What is to go is gathered before anything is deleted. Returns the
// rests written, which the layout that follows is to place.
std::vector<VoiceSymbol*> ClearSpan(GraphicPort* port, WindowSheet* sheet, Document* document,
                                    MeasureStaff* measureStaff, int32_t lo, int32_t hi, int32_t division);

} // namespace RecordEntry
