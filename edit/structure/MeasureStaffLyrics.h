#pragma once

#include <cstdint>

class Measure;
class MeasureStaff;
class Staff;

// A lyric's height is counted from its system's top, so a measure staff that
// comes to be drawn on another staff (a measure dealt into another system,
// whose staves may stand elsewhere) takes its lyrics along by the one rule of
// Liriche::HeightUnder. Inside the caller's edit step.

// The lyrics of every chord and rest of the measure staff, carried from
// under `from` to under `to`.
void CarryMeasureStaffLyrics(MeasureStaff* cell, const Staff& from, const Staff& to);
// The same from a staff whose bottom line and line space were those given.
void CarryMeasureStaffLyrics(MeasureStaff* cell, int32_t fromBottom, int32_t fromLineSpace, const Staff& to);
// Every measure staff of the measure drawn on the staff of the measure's
// system that draws its document staff, with its lyrics carried there; a
// measure of a system without staves (a reflow's holding system) keeps its
// staves until it is dealt into a system.
void DrawMeasureOnItsSystemStaves(Measure* measure);
