#pragma once

#include "display/Selection.h"

class ControlPoint;

// The selections of the edit handles that a drag moves together: pressing on
// one handle moves every selected handle of its kind. Each builder walks the
// handle ring of the edit range's window (EditRange::Window, which must be
// set) in ring order and returns plain elements holding the handles or the
// points of handle sets, not owned: the window owns its handles. The builders
// change nothing; a window without selected handles of the kind gives an empty
// selection. The handles of free graphic objects (lines, rectangles, ellipses,
// groups) live in a ring of their own that the window does not have yet; their
// builders come with it.

// Each selected stem, bar-line, staff or tie handle.
Selection SelectStemHandles();
Selection SelectMeasureHandles();
Selection SelectStaffHandles();
Selection SelectTieHandles();
// Each selected point of every tuplet's handle set, in the set's order.
Selection SelectTupletHandles();
// Each selected point of every slur handle set that is itself selected, in
// the set's order (a set counts as selected as soon as one of its points is,
// so every selected slur point is taken).
Selection SelectSlurHandles();
// The builder of the pressed handle's kind, as the drag of that handle asks
// it: stem, bar-line, staff and tie handles, a tuplet point, a slur point, in
// that order of tests; an empty selection for any other handle.
Selection SelectHandlesLike(ControlPoint* pressed);
