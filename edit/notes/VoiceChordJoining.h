#pragma once

class GraphicPort;
class MeasureStaff;

// Chords of different voices of one measure staff that sound together are
// printed as one chord, as engravers set several voices of one rhythm on one
// staff: drawn apart at one place, heads a second apart would stand on each
// other, one voice's stem would run through another's heads and their
// accidentals and dots would share one column.
//
// A chord joins the chord of an earlier voice (in the measure staff's order)
// that starts at the same moment, lasts as long, is of the same kind (both
// ordinary), points its stem the same way (either way where three or more
// voices sound in the measure staff: only the lowest of them is turned down,
// SharedStaffVoices) and, like it, stands on one staff,
// carries no beam and no tuplet: its notes go onto that chord's stem, it joins
// that chord symbol, its own stem and chord symbol go (MergeChordPair). The
// joined stem then sets its heads beside the stem, its accidentals in columns
// and takes its direction from its outer notes. Each voice keeps its chord,
// its notes and their sound. Inside the caller's edit step; no window sheet
// (the caller redraws). Returns how many chords joined another.
int JoinVoiceChordsOfOneMoment(GraphicPort* port, MeasureStaff* measureStaff);
