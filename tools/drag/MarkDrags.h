#pragma once

#include <cstdint>

class Arpeggio;
class Beam;
class Claf;
class Coda;
class Dinamiche;
class DrawPatch;
class Endings;
class GraphicPort;
class Hairpin;
class MeasureStaffCrd;
class MeasureStaffText;
class NoteAttribute;
class Ottava;
class PageText;
class Pause;
class Pedale;
class SimboliVari;
class SystemCrd;
class Trillo;
class VoiceSymbolAttribute;
class WindowZuna;

// The starters of the drags of the marks that span measures (hairpins,
// octave, pedal and trill lines, repeat endings) and of the symbols that
// stand in one staff of a measure (dynamics, staff texts, free symbols). Each picks the drag by
// the grip under the press and begins it in a DragSession that the score
// view then feeds. The grab point (gx, gy) is in the frame of the clicked
// system (x from the page's left margin, y from the system's top); (x, y) is
// the same point on the page. A sizing drag (of a mark just placed by a
// click) joins the placement's edit step.
void StartHairpinDrag(GraphicPort* port, WindowZuna* window, Hairpin* hairpin, const MeasureStaffCrd& grabbed,
                      int32_t x, int32_t y, bool sizing = false);
void StartOttavaDrag(GraphicPort* port, WindowZuna* window, Ottava* ottava, const MeasureStaffCrd& grabbed,
                     int32_t x, int32_t y, bool sizing = false);
void StartPedaleDrag(GraphicPort* port, WindowZuna* window, Pedale* pedale, const MeasureStaffCrd& grabbed,
                     int32_t x, int32_t y, bool sizing = false);
void StartTrilloDrag(GraphicPort* port, WindowZuna* window, Trillo* trillo, const MeasureStaffCrd& grabbed,
                     int32_t x, int32_t y, bool sizing = false);
// False when the press lies outside the upper third of the hooks.
bool StartEndingsDrag(GraphicPort* port, WindowZuna* window, Endings* endings, int32_t x, int32_t y);

// The drags of a dynamics mark, a staff text and a free music-font symbol from the page point (x, y).
void StartDinamicheDrag(GraphicPort* port, WindowZuna* window, Dinamiche* mark, int32_t x, int32_t y);
void StartTextDrag(GraphicPort* port, WindowZuna* window, MeasureStaffText* text, int32_t x, int32_t y);
void StartSimboliVariDrag(GraphicPort* port, WindowZuna* window, SimboliVari* symbol, int32_t x, int32_t y);

// The drag of a coda sign from the page point (x, y).
void StartCodaDrag(GraphicPort* port, WindowZuna* window, Coda* coda, int32_t x, int32_t y);

// The drag of a note attribute (not a tie's mark, which its tie places) and of a page's free text.
void StartNoteAttributeDrag(GraphicPort* port, WindowZuna* window, NoteAttribute* attribute, int32_t x,
                            int32_t y);
void StartPageTextDrag(GraphicPort* port, WindowZuna* window, PageText* text, int32_t x, int32_t y);

// The drag of a rest from the page point (x, y).
void StartPauseDrag(GraphicPort* port, WindowZuna* window, Pause* rest, int32_t x, int32_t y);

// The drag of a clef change; another clef starts nothing (false).
bool StartClafDrag(GraphicPort* port, WindowZuna* window, Claf* clef, int32_t x, int32_t y);

// The drag of a beam by the third of its width under the press; false outside its width.
bool StartBeamDrag(GraphicPort* port, WindowZuna* window, Beam* beam, int32_t x, int32_t y);
// The drag of an arpeggio by its lower end or whole; false away from its line.
bool StartArpeggioDrag(GraphicPort* port, WindowZuna* window, Arpeggio* arpeggio, int32_t x, int32_t y,
                       bool sizing = false);
// The drag of a lyric syllable.
void StartVoiceSymbolAttributeDrag(GraphicPort* port, WindowZuna* window, VoiceSymbolAttribute* attribute,
                                   int32_t x, int32_t y);

// The hit test's part: starts the drag of a spanning mark under the page
// point and answers true; false for any other object.
bool StartMarkDragAtPoint(GraphicPort* port, WindowZuna* window, SystemCrd& crd, DrawPatch* hit, int32_t x,
                          int32_t y);

// Hands the sizing drags of the arpeggio, the hairpin, octave, pedal and trill lines to
// their insertions: called once at start-up.
void InstallMarkDrags();
