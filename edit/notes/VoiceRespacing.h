#pragma once

#include <cstdint>

class Chords;
class Document;
class GraphicPort;
class Stem;
class Voice;
class WindowSheet;

// Lays a voice out again after its content changed: each chord and rest stands
// after the one before it at a distance in proportion to that one's duration
// (thousandths of the measure's usable width, 1000 less the last-note gap, for
// the meter's length, or the voice's total when it overfills the measure).
// Grace chords share the gap before the next regular symbol. A chord's
// position is stored in its stems (their length kept, so their free ends stay
// at the same height), a rest's in the rest.

// Lays the voice out; when something other than its last symbol moved and the
// drawing context shows the page of its measure, the measure staff is re-filed
// in the context's sheet (RedrawMeasureStaff).
void RespaceVoice(GraphicPort* port, Voice* voice);
// The same layout for pasted music: no re-filing, and a stem across staves is
// not aligned with the other voices.
void RespacePastedVoice(GraphicPort* port, Voice* voice);
// Re-spaces every voice of the measures numbered first through last (through
// the end of the document when last lies before first): of every staff with
// allStaves set, else of the document staves of the selection area. Redraws
// nothing. Measures that do not exist fail with
// "(Measure*)measFrom && (Measure*)measTo".
void RespaceMeasureRange(Document* document, GraphicPort* port, WindowSheet* sheet, uint8_t allStaves,
                         int16_t first, int16_t last);

// Moves a stem whose notes lie in several voices right, so that it keeps after
// each other voice's previous symbol the distance it has after its own.
void ShiftCrossStaffStem(Stem* stem, int32_t& position, int32_t previous);
// The room the chord's accidentals ask for: that of the last note in the
// chord's order that has one, -offset / 10 (an offset of 0 counting as -1000);
// 0 without accidentals.
int32_t ChordAccidentalRoom(Chords* chord);
