#pragma once

#include "port/Rect.h"

#include <vector>

class GraphicPort;
class Page;
class System;

// The ink the music of a system draws on its page, asked by a tempo mark,
// which stands clear of what is drawn under it: the bounds, page units, of
// its chords by their ink (heads, ledger lines, stems, flags), the notes'
// attributes (articulations, signs), beams, rests, tuplet numbers and the
// other attributes of the voices, and the lines of the staves (octave and
// pedal lines, hairpins, trills). The marks that are set clear of the ink
// around them, tempo marks among it (dynamics, staff texts, codas), are left
// out, as are the slurs, whose bounds take in the whole arc, and the staves'
// and measures' own lines. The page's walk over a system lives above the
// model and installs the answer at start-up; without it nothing is gathered.
struct SystemInkQuery {
    using Gather = void (*)(GraphicPort* port, System* system, Page* page, std::vector<Rect>& ink);

    // A null gatherer removes it.
    static void Install(Gather gather);
    // Appends the system's ink to `ink`. The port's origin and the drawing
    // contexts of the measure symbols and staff symbols are as they were.
    static void Ink(GraphicPort* port, System* system, Page* page, std::vector<Rect>& ink);
};
