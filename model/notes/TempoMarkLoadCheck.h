#pragma once

class Measure;

// After a load into the current pool: true when every tempo mark of the
// measure holds fonts that are fonts and a Tempo element that is one, and
// every Tempo element of the measure plays a tempo mark or none. The player
// reads a Tempo's mark on the timer thread and the drawing reads a mark's
// fonts, so a damaged file whose pointers lead to other kinds is refused.
bool TempoMarksLoadable(Measure* measure);
