#pragma once

#include <cstdint>
#include <vector>

class Document;
class GraphicPort;
class Measure;
class Time;
class WindowSheet;

// The tempo command's change of the score: from (first measure, first beat)
// to (last measure, last beat), both included, the music takes one
// metronome value, or changes beat by beat from a start value to an end
// value (accelerando or rallentando). A tempo mark (Time) stands at the start
// unless the tempo in force there is already the same; the older marks of
// the stretch go; after the stretch a mark gives back the tempo that was in
// force there before, unless a mark of the user already stands there. The
// playback follows the tempo elements (Tempo) of the measures: the start
// mark's, a restoring mark's, and for a change of tempo one element per beat
// with the tempo growing or shrinking step by step. Marks made are filed in
// the window sheet when they lie on its page; marks removed are taken out of
// it. Runs inside the caller's edit step. The tempo in force and the
// comparison of marks are those of TempoAndMeterInForce.
namespace TimeInsertion {

// The forms of the command: one metronome value, or a change between two values.
constexpr int16_t kMetronome = 1;
constexpr int16_t kTempoChange = 2;
// The time reference of the tempo-mark preferences that follows the time signature.
constexpr int16_t kReferenceFromMeter = 38;

// Measure numbers as FindMeasureByNumber reads them, fromNumber not after
// toNumber (a number without a measure fails with "(Measure*)measFrom &&
// (Measure*)measTo", a measure without a system with "(System*)sysFrom &&
// (System*)sysTo"). kind kTempoChange goes from startTempo to endTempo; any
// other kind sets `tempo`.
void InsertMeasureTime(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t fromNumber,
                       int16_t toNumber, int16_t fromBeat, int16_t toBeat, int16_t tempo, int16_t kind,
                       int16_t startTempo, int16_t endTempo);

// The first tempo mark of the measure at that beat, or null.
Time* FindTimeAtBeat(Measure* measure, int16_t beat);
bool HasTempoMarkAtBeat(Measure* measure, int16_t beat);
// The note value a new mark of the measure gets: from its time signature's
// beat unit under the reference kReferenceFromMeter, else the preferences'
// custom value (1 .. 8 give 0 .. 7, anything else 0).
uint8_t TempoMarkNoteValue(Measure* measure);
// The dots and ratio a new mark gets: none and 1 : 1 under the reference
// kReferenceFromMeter, else the preferences' custom ones.
void TempoMarkDotsAndRatio(int16_t& dots, int16_t& ratioLeft, int16_t& ratioRight);
// A new, unlinked mark with the preference fonts (one reference each), the
// tempi, the beat and the note value, dots and ratio above, at (0, 0).
Time* NewTempoMark(Measure* measure, int16_t tempo, int16_t upperTempo, int16_t beat);
// The beats from (first, fromBeat) to (last, toBeat), both included; 0 or
// less for a reversed stretch within one measure.
int32_t CountBeatsInRange(const std::vector<Measure*>& stretch, int16_t fromBeat, int16_t toBeat);

} // namespace TimeInsertion
