#pragma once

#include <cstdint>
#include <string>

class Claf;
class Document;
class GraphicPort;
class MeasureStaff;
class MovingClaf;
class SystemCrd;
class WindowSheet;
class WindowZuna;

// The clef palette's click. On a clef it changes that clef: the staff's
// opening clef in the first measure of the score, or a clef change; the
// line-start clefs of later lines cannot be changed by a click. Elsewhere in
// a measure, right of its header, it inserts a clef change (at 80 %) at the
// clicked place. Then the score follows the clef (ClefChange): the later
// line-start clefs, the notes and rests up to the next clef keeping their
// pitches, the ties across the clef broken, the key signatures renamed. No
// measure is respaced. The dispatcher has opened the edit step and redraws
// the window afterwards.
namespace ClefInsertion {

// The size of a clef change, percent.
constexpr int32_t kClefChangeSize = 80;

// x is measured from the page's left margin, y from the top of the system,
// as the dispatcher hands them over. Asks the window for a full redraw unless
// the click lay on no staff or on a line-start clef that cannot change; true
// when the score changed.
bool InsertClefAtPoint(SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, const char* descriptor,
                       WindowSheet* sheet, WindowZuna* window);
// The glyph name, kind and y (hundredths of the line space) of a clef
// palette descriptor ("_ChiaveSol_" ...); a descriptor of no clef fails with "0".
void ClefFromDescriptor(const char* descriptor, std::string& glyphName, uint8_t& kind, int32_t& y);
// Gives the clef the glyph of the name (the old one given back), the kind
// and the y at its own x; an opening clef's key signature follows it.
void ReplaceClef(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* clef,
                 const std::string& glyphName, uint8_t kind, int32_t y);
// A clef change in the measure staff at the system-relative x, which must lie
// after the measure's header and not past its end; null when it does not or
// the measure has no usable width.
MovingClaf* InsertMovingClefAt(GraphicPort* port, Document* document, MeasureStaff* measureStaff, int32_t x,
                               const std::string& glyphName, uint8_t kind, int32_t y);

} // namespace ClefInsertion
