#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class System;
class WindowSheet;

// Systems whose measures need more room than the system has. A measure needs
// the width at which its chords and rests stand clear of each other and of
// its bar lines, its header (the clef and key of a system start) included;
// a system holds its measures when what they need adds up to no more than
// the width they share, from where its staves start to its right edge.
// Where it does not, its measures would be squeezed until their heads meet:
// its last measure goes to the front of the next system instead, as a
// musician moves a bar on to the next line. Runs inside the caller's edit
// step; a null sheet means that no window shows the score.

// Whether the system gives its measures the room their music needs.
bool SystemHoldsItsMeasures(GraphicPort* port, System* system);

struct MovedOn {
    // The measures that went on to a later system.
    int32_t measures = 0;
    // The first system that gave a measure away and the last that received
    // one, null when none did.
    System* first = nullptr;
    System* lastReceived = nullptr;
    // A system of one measure still lacks the room that measure needs.
    bool crowded = false;
};

// Each system from `start` on that does not hold its measures gives its last
// one to the front of the next system (which is then set to hold one more;
// after the last system, a new system is made on its model, on the last page
// or a new one), and is set to hold one fewer, until it holds its measures
// or only one. Systems after `last` (null: the document's last) are looked
// at only while the system before them received a measure. The systems of
// every move share their widths again by their measures' natural widths, and
// the clefs and keys of the system starts follow; when a measure moved, the
// page strip and the first systems' indents are laid out again.
MovedOn MoveOnMeasuresThatDoNotFit(GraphicPort* port, WindowSheet* sheet, Document* document, System* start,
                                   System* last);
