#pragma once

class Measure;

// After a load into the current pool: true when every graphic object in the
// measure's staves holds values that drawing can use: a line type of 1 to 3,
// a line with its glyph, groups whose members all stand in measure
// staves, and groups nested no deeper than kMostGroupDepth
// (drawing and moving a group descend through every level). A damaged file
// that breaks one of these is refused.
bool GraphicObjectsLoadable(Measure* measure);

constexpr int kMostGroupDepth = 64;
