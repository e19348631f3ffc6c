#pragma once

#include <cstdint>
#include <vector>

class ChordSymbol;
class MeasureStaff;
class WindowSheet;

// Slurs over transposed music move with it. A slur is four points the user
// placed freely in the frames of its measure staves; it belongs to the notes
// it was drawn over only by where it lies. A slur anchored in one of the
// given measure staves whose first and last points each lie nearest a moved
// chord of their measure staff is carried up (steps > 0) or down by the
// staff steps the notes moved, so that it keeps its place against them
// instead of crossing their heads and stems. Its anchors are erased and filed
// again in the sheet (when one is given). Runs inside the caller's edit step.
void MoveSlursWithChords(WindowSheet* sheet, const std::vector<MeasureStaff*>& measureStaves,
                         const std::vector<ChordSymbol*>& moved, int16_t steps);
