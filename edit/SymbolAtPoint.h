#pragma once

#include "port/Rect.h"

#include <cstdint>

class ChordSymbol;
class Claf;
class ClafCrd;
class SystemCrd;
class ZunaFont;
class GenericNoteCrd;
class GraphicPort;
class MeasureStaff;
class MeasureStaffCrd;
class Pause;
class PauseCrd;
class Stem;
class StemCrd;
class VoiceSymbol;
class WindowSheet;

// The object finders of a click: each names one object under a point and
// fills the levels of a coordinate that the caller owns; none changes the
// score. A finder that finds nothing leaves the level of its object empty.

// The stem of the given voice under the system-relative point (x', y') in the
// measure that the coordinate names, strictly inside the stem's bounds
// horizontally and with a note on the staff under the point; the coordinate's
// chord symbol and stem are left set to it. None clears both levels.
Stem* FindStemAtPoint(GraphicPort* port, StemCrd& crd, int32_t x, int32_t y, int16_t voice);
// Whether one of the stem's notes lies on the staff under the page point. The
// staff is found by the same band rule as the click's measure staff (the gap
// between two staves shared in proportion to their heights).
bool StemTouchesStaffAt(StemCrd& crd, int32_t x, int32_t y);
// Note insertion asks it for a symbol to join; there is none to find: always
// null. The coordinate must name a document and a page.
VoiceSymbol* FindSymbolAtPoint(MeasureStaffCrd& msc, int32_t x, int32_t y);

// The note head under the page point among the chords that the sheet reports
// there (the first stem of each chord symbol, heads within a quarter line
// space); fills the whole path of the note. Untouched when there is none.
void FindNoteAt(WindowSheet* sheet, int32_t x, int32_t y, GenericNoteCrd& crd);
// The rest that the sheet reports under the page point, with its whole path;
// untouched when there is none.
void FindRestAt(WindowSheet* sheet, int32_t x, int32_t y, PauseCrd& crd);
// The note of the chord symbol whose head lies within half a line space of the
// page y; the note level stays empty when none does (the other levels then
// name the last note examined). Returns whether a note was found.
bool FindChordNoteAt(ChordSymbol* chordSymbol, int32_t y, GenericNoteCrd& crd);

// The clef whose glyph box strictly contains the system-relative point in the
// measure staff under it (a later clef of the measure staff wins); its path is
// left in the clef coordinate. A clef change in a measure without usable width
// (its header fills it) is never hit.
Claf* FindClefAt(GraphicPort* port, const SystemCrd& crd, ClafCrd& clef, int32_t x, int32_t y);
// The box {0, 0, width, height} of a text in the font at the scale (percent):
// as wide as its widest line (lines end at carriage returns), lines 100 page
// units apart. Texts are measured up to their first 255 characters.
Rect MeasureTextBlock(GraphicPort* port, int32_t scale, const char* text, ZunaFont* font);

// The page y of a note's head: system top + staff bottom − (step − 1) × half a line space.
int32_t NoteHeadY(GenericNoteCrd& crd);
// Fills the levels above a measure staff: measure, document staff, staff,
// system, page and document.
void FillMeasureStaffPath(MeasureStaffCrd& crd, MeasureStaff* measureStaff);
