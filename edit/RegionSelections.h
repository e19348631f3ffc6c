#pragma once

#include "display/Selection.h"
#include "port/Rect.h"

class DocStaffCrd;

// The selection builders of the marked area: each reads the edit range
// (EditRange, set by the command just before) and returns the objects of one
// kind that lie in the range's region, as a selection of elements that own
// what they hold. Without a marked area every builder returns an empty
// selection. The builders marked "cached" read the drawn objects of the
// region from the drawn-object cache (DrawnObjectCache), which they fill on
// first use from the range window's sheet; every closed edit step empties it.
// A DocStaffCrd filter that names no document staff lets every staff through.

// Whether the page rectangle meets the range's region (any overlap).
bool RectInEditRange(const Rect& rect);
// The drawn objects of the range's region (DrawPatchElements), filled when
// the cache is not valid.
Selection& CachedDrawnObjects();

// One DocStaffElement per document staff of the range window's document, in order.
Selection SelectAllDocStaves();
// One DocStaffElement per document staff whose band meets the region in a
// system from the range's first to its last system; each once, in the order met.
Selection SelectStavesInRegion();
// One MeasureElement per measure of the page of the range's first system
// whose column meets the region.
Selection SelectMeasuresInRegion();
// PageTextElements of the page texts of the page of the range's
// first system whose text box meets the region.
Selection SelectPageTexts();
// Cached: dynamic marks, staff texts and clef changes (DinamicheElements,
// DinamicheElements, MovingClafElements) of the staff filter.
Selection SelectDinamiche(const DocStaffCrd& filter);
Selection SelectMeasureStaffTexts(const DocStaffCrd& filter);
Selection SelectMovingClafs(const DocStaffCrd& filter);
// Cached: the free graphic objects of the region that stand alone or are
// outermost groups (a grouped object meets no region by itself).
Selection SelectGraphicObjects(const DocStaffCrd& filter);
// Cached: the tuplets whose marks are drawn in the region (plain elements
// holding the Irregular), each once.
Selection SelectTuplets();
// Cached: the slurs and hairpins with an anchor drawn in the region, each
// once; a slur's coordinate is that of its first anchor, a hairpin's that of
// the first anchor met.
Selection SelectSlurs(const DocStaffCrd& filter);
Selection SelectHairpins(const DocStaffCrd& filter);
// Always empty: the drags that ask it redraw nothing more.
Selection SelectStavesInRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             class Document* document);
