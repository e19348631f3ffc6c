#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class Pause;
class WindowSheet;

// The deletion of one rest: its time leaves its voice's timeline (the later
// music sounds earlier, nothing takes its place), its drawing, its glyph, its
// attributes (a tuplet keeps its other members), its beam (the beamed stems
// get their flags back), the rest itself, and its voice when the rest was the
// voice's last symbol. The voice is not respaced. Inside the caller's edit
// step; a null sheet means that no window shows the score.

// Acts only when the rest's voice has the given number or force is set;
// otherwise it does nothing at all.
void DeleteVoiceSymbol(GraphicPort* port, WindowSheet* sheet, Document* document, Pause* rest, int16_t voice,
                       bool force);
// The same deletion of a rest whose time has already left the timeline (or
// never entered it): a rest that a cut took out of its voice, a pasted rest
// taken back out. It need not hang in a voice; a voice it empties goes.
void DeleteRestWithoutTime(GraphicPort* port, WindowSheet* sheet, Document* document, Pause* rest);
