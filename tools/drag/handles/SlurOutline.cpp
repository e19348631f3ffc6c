/*
 * Stands in on the sheet for a slur under drag, passing bounds and drawing on to the slur once a
 * context is set from its first mark.
 */
#include "tools/drag/handles/SlurOutline.h"

#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"

namespace {
// The drawing context of the slur's first mark, which its layout reads.
bool UseFirstMark(GraphicPort* port, Slur* slur) {
    if (!slur) return false;
    // Returns in its first pass; a slur without marks falls through to false, and the callers then
    // do nothing.
    for (MarkSlur* first : Children<SlurMarkSlurRel>(slur)) {
        SetStaffMeasureSymbolContext(port, first);
        return true;
    }
    return false;
}
} // namespace

void SlurOutline::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    if (UseFirstMark(port, _slur)) _slur->AddBoundsToRegion(port, page, rects, sheet);
}

void SlurOutline::Draw(GraphicPort* port, Page* page, bool printing) {
    if (UseFirstMark(port, _slur)) _slur->Draw(port, page, printing);
}
