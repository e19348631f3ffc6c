#pragma once

#include <cstdint>

class Document;
class Page;
class System;

// The geometry of a document's systems. Vertically each system has a top and
// a height on its page; horizontally all systems lie end to end on one axis,
// the page strip, each starting where the one before it ends (the previous
// system's left edge plus the usable width of its page), whatever page it is
// on. These operations keep both after layout changes; they run inside the
// caller's edit step and change the model through its setters, so that one
// Undo restores the layout. Every floating-point result is truncated toward
// zero.

// The page's systems spread over its usable height: a step of U / n between
// tops from the top margin, each system U / n - 500 / n high with its staves
// laid out over that height, then the cross-staff beams of its measures
// refitted. A page without systems is left alone. Null arguments fail with
// "d && p".
void SpreadSystemsOnPage(Document* document, Page* page);
// The systems' tops with the same step, each system keeping the spacing of
// its staves as they stand (a double staff its gap, each staff group its
// distance) and as high as its lowest staff line: staves added to a page of
// one system stay a staff's distance apart instead of spreading over the
// page. Only a system taller than its share of the page (U / n - 500 / n)
// has its staves spread over that share, as above. Cross-staff beams are
// refitted; null arguments fail with "d && p".
void PlaceSystemsOnPage(Document* document, Page* page);
// The same, each system keeping its staves as they stand even past its share
// of the page: only a system taller than the share of a page holding one
// system (U - 500) has its staves spread over that height. Systems grown so
// may run into each other or past the page; the caller moves them on
// (KeepSystemsWithinPages).
void PlaceSystemsKeepingStaves(Document* document, Page* page);
// The tops only, with the same step.
void SpreadSystemTops(Document* document, Page* page);
// The system's staves spread evenly as above, over the largest height whose
// last staff line ends no lower than `bottom` (from the system's top); its
// lyrics follow its staves and its cross-staff beams are refitted. Staves
// that cannot come so close stand as close as their own heights allow.
void SpreadSystemStavesWithin(System* system, int32_t bottom);
// How many systems as tall as the tallest one on pages `fromPage` to the
// last (numbered from 1) fit one below the other in the usable height of
// each page from `fromPage` to `toPage`: the most that a page can be given
// without its systems running into each other or off the page. At least 1,
// as a system taller than its page still takes one; a score without systems
// fits any number (INT16_MAX).
int16_t SystemsThatFitOnPages(Document* document, int16_t fromPage, int16_t toPage);
// Every system and staff of the document scaled vertically by the ratio of
// its page's usable height to the previous one. A previous height of 0 or
// less changes nothing.
void ScaleSystemsToPageHeight(Document* document, int32_t previousUsableHeight);
void ScaleSystemVertically(System* system, double factor);
// Every system scaled about strip position 0 so that its width becomes its
// page's usable width; its staves take its edges.
void FitSystemsToPageWidth(Document* document);
// Scales the system's edges and its measures' edges by (extra + w) / w, w its
// width, and keeps the measures' new widths as their natural widths; returns
// the factor. A system without width (a damaged document) is left alone and
// the factor is 1.
double ScaleSystemWidth(System* system, int32_t extra);
// Lays the strip out again from 0: each system keeps its width and starts
// where the previous one started plus that one's page's usable width; its
// measures move with it and its staves span from its first measure's left to
// its last measure's right (a system without measures keeps its staves at its
// own edges).
void ShiftSystemsToLeftMargin(Document* document);
// The systems of every page.
int32_t SystemCount(Document* document);
// Every measure staff drawn again on the staff of its system that draws its
// document staff.
void RelinkMeasureStaffDocStaffs(Document* document);

// Page width less the left and right margins; page height less the top and
// bottom margins.
int32_t UsablePageWidth(Page* page);
int32_t UsablePageHeight(Page* page);
