#pragma once

#include "model/notes/StaticClaf.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"

#include <cstdint>

class FontSymbol;
class Staff;

// The few values of pages, systems, measures, measure staves and clefs that
// the staff family and the drawing contexts read, gathered in one place: a
// system's content is drawn with the port origin at (system left - page left
// margin, - system top). A page's margin reads as the low 16 bits of the
// stored value, taken as signed.
namespace DrawContextGeometry {

inline int32_t SystemLeft(const System* system) {
    return system->_left;
}
inline int32_t SystemTop(const System* system) {
    return system->_top;
}
inline int32_t PageLeftMargin(const Page* page) {
    return static_cast<int16_t>(page->_leftMargin);
}
inline int32_t MeasureLeft(const Measure* measure) {
    return measure->_left;
}
inline int32_t MeasureRight(const Measure* measure) {
    return measure->_right;
}
inline Staff* StaffOf(const MeasureStaff* measureStaff) {
    return measureStaff->_staff;
}
inline FontSymbol* GlyphOf(const StaticClaf* clef) {
    return clef->_glyph;
}

// The origin that puts a system's content at its place on the page.
inline int32_t OriginH(const System* system, const Page* page) {
    return SystemLeft(system) - PageLeftMargin(page);
}
inline int32_t OriginV(const System* system) {
    return -SystemTop(system);
}

} // namespace DrawContextGeometry
