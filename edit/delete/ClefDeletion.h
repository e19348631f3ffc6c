#pragma once

#include <cstdint>

class Claf;
class Document;
class GraphicPort;
class MovingClaf;
class WindowSheet;

// The deletion of a clef change: the music after it goes back under the clef
// that was in force before it. The notes from its place up to the next clef
// change of the staff (or the end of the score) move on the staff so that
// they keep their pitches, and the system-start clefs of that stretch take
// the glyph, kind and height of the clef in force, their key signatures
// following the new clef. Inside the caller's edit step; a null sheet means
// that no window shows the score.
void DeleteClaf(GraphicPort* port, WindowSheet* sheet, Document* document, MovingClaf* clef);

// The clef in force just before the given clef: the clefs of its own measure
// staff before it (a start clef before every clef change), then the last clef
// of each earlier measure staff of its staff; null when there is none.
Claf* FindPreviousClef(Claf* clef);
// The first clef change of the staff after the given clef; null when none.
MovingClaf* FindNextClefChange(Claf* clef);
// The staff steps by which a note written under the first clef kind moves to
// sound the same under the second.
int16_t ClefChangeShift(uint8_t fromKind, uint8_t toKind);
