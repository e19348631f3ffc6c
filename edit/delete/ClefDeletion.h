#pragma once

#include "edit/notes/ClefChange.h"

#include <cstdint>

class Document;
class GraphicPort;
class MovingClaf;
class WindowSheet;

// The deletion of a clef change: the music after it goes back under the clef
// that was in force before it. The notes and rests from its place up to the
// next clef of the staff (or the end of the score) move on the staff so that
// they keep their pitches, and the line-start clefs of that stretch take the
// glyph, kind and height of the clef in force, their key signatures
// following the new clef (ClefChange). Inside the caller's edit step; a null
// sheet means that no window shows the score.
void DeleteClaf(GraphicPort* port, WindowSheet* sheet, Document* document, MovingClaf* clef);
