#pragma once

#include "edit/notes/MeasureSpacing.h"

#include <cstdint>
#include <vector>

class Chords;
class Document;
class GraphicPort;
class Measure;
class Stem;
class System;
class Voice;
class WindowSheet;

// Lays a voice out again after its content changed, with the other voices of
// its measure (MeasureSpacing): chords and rests stand at the places of the
// moments at which they start, shared by every staff of the measure; each
// place is where the durations put it (thousandths of the measure's usable
// width, 1000 less the last-note gap, for the meter's length, or the voice's
// total when it overfills the measure), moved only as far as the drawn
// symbols need to stay clear of each other and of the bar lines. Grace chords
// stand before the symbol they lead to. A chord's position is stored in its
// stems (their length kept, so their free ends stay at the same height), a
// rest's in the rest.

// The one rule by which every door lays out a measure whose music changed
// (a click of the note, rest or dot tools, a syllable of the lyric tool, a
// paste, a sign that takes room, the eraser, a recording): a measure is
// laid out by time in the width it has, unless it asks its system for room
// (MeasureSpacing::WantsRoom: narrower than the ink of its chords, rests
// and syllables needs, or than its moments' time wants while another
// measure has more than it wants). Then the system's measures share its
// width by what each needs (MeasureSpacing::ShareByNeeds) and each is laid
// out in its new width. A system that cannot give its measures the room
// their ink needs (CrowdedSystems) gives its last measures on to the next
// system first.
// The marks among the chords follow (CarriedMarks). `exempt` is the symbol
// just inserted, whose move is not reported.
MeasureSpacing::Outcome SpaceMeasure(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                     bool crossStaffShift);

// Lays the voice's measure out; when something other than the voice's last
// symbol moved and the drawing context shows the page of its measure, the
// measure staves that changed are re-filed in the context's sheet
// (RedrawMeasureStaff), and the window is drawn afresh when the measure took
// room from the others of its system.
void RespaceVoice(GraphicPort* port, Voice* voice);
// Lays the measure out again after a sign that takes room went into it (a
// clef change, an accidental), when the document spaces automatically
// ("Espacement automatique") and the sign meets what stands around it or
// the measure has less width than it now needs (SpaceMeasure); the measure
// staves that moved are re-filed as RespaceVoice re-files them. Else the
// marks of the measure stand clear of the music the sign moved (MarkRoom).
void RespaceMeasureForSign(GraphicPort* port, Document* document, Measure* measure);
// The same for a system whose measures were shared out anew (measures
// removed or added before them) by widths they had elsewhere: when the
// symbols of any of its measures meet, or one has less width than it
// needs, the system's width is shared by what each measure's music needs,
// and each measure is laid out in its new width.
void RespaceSystemForSigns(GraphicPort* port, Document* document, System* system);
// The same for every system from `start` on, after a command filled them
// anew: a measure brought to a system's start also holds the system's clef
// and key in the width it had.
void RespaceSystemsFromForSigns(GraphicPort* port, Document* document, System* start);

// Whether the document spaces automatically ("Espacement automatique"): its
// note preferences say so, and a document without them does, as a new one
// does. No document spaces nothing.
bool SpacesAutomatically(Document* document);
// The same layout for pasted music: no re-filing, and a stem across staves is
// not shifted after the other voices.
void RespacePastedVoice(GraphicPort* port, Voice* voice);
// Re-spaces the measures numbered first through last (through the end of the
// document when last lies before first). Their places are found from all
// their staves. With allStaves every staff's symbols move to them, and the
// measures of the range in each system share the span they hold by what
// each needs (the whole system's width where that span is too little);
// else only the symbols of the document staves of the selection area move,
// in the widths the measures have. Redraws nothing.
void RespaceMeasureRange(Document* document, GraphicPort* port, WindowSheet* sheet, uint8_t allStaves,
                         int16_t first, int16_t last);
// After a command changed how long chords or rests of these measures last
// (new values, chords taken out of their voices, tuplets made or undone), the
// later symbols sound at other moments than those their places show: when the
// document spaces automatically, each measure is laid out again by time over
// every staff, as "Espacement" over all staves lays it out. Returns whether it
// laid any out; the caller then draws the window afresh in full.
bool RespaceRetimedMeasures(Document* document, GraphicPort* port, WindowSheet* sheet,
                            const std::vector<Measure*>& measures);
// The same for the measure of a chord or rest the eraser took out, at a
// click's cost: the measure staves whose symbols moved are filed again in the
// shown page, and the window is drawn afresh after the step only when the
// measure took room from its system.
void RespaceErasedMeasure(Document* document, GraphicPort* port, Measure* measure);

// Moves a stem whose notes lie in several voices right, so that it keeps after
// each other voice's previous symbol the distance it has after its own.
void ShiftCrossStaffStem(Stem* stem, int32_t& position, int32_t previous);
// The room the chord's accidentals ask for: that of the last note in the
// chord's order that has one, -offset / 10 (an offset of 0 counting as -1000);
// 0 without accidentals.
int32_t ChordAccidentalRoom(Chords* chord);
