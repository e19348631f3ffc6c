#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class Page;
class System;
class WindowSheet;
class WindowZuna;

// How many systems each page of a score holds. The systems keep their order,
// their music and their places on the page strip: they are taken off their
// pages and dealt out again page by page. Pages left without systems are
// deleted, systems left over go onto new pages at the end, and a first page
// that runs short is filled up with new systems modelled on its last one.
// Every count is taken as at least 1, so that dealing always ends. Runs
// inside the caller's edit step.

// Every page gets `count` systems (the last one what is left). A score
// without systems gets `count` systems on every page, each of the
// measures-per-system setting's number of empty measures.
void SetSystemsPerPage(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count);
void SetSystemsPerPage(WindowZuna* window, int16_t count);
// Pages from..to get `count` systems each; the later pages then take as many
// as each says it holds, and new pages at the end as many as the last page
// said (at least 1). A range outside the pages changes nothing.
void SetSystemsPerPageInRange(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count,
                              int16_t from, int16_t to);
void SetSystemsPerPageInRange(WindowZuna* window, int16_t count, int16_t from, int16_t to);
// The page holds `count` systems: the first ones stay, later ones go with
// their music, missing ones are built on the model of the page's last system
// (of the last system before the page when it has none; a score without any
// system gets none). The measures are numbered again. The new systems take
// the top of the system they follow and continue the strip after it: the
// caller spreads the page, lays the strip out again and redraws the window
// in full (the systems that went leave the sheet without being erased).
void SetPageSystemCount(GraphicPort* port, WindowSheet* sheet, Document* document, Page* page, int16_t count);
void SetPageSystemCount(WindowZuna* window, Page* page, int16_t count);

// After the systems grew taller (a larger staff size, a wider distance
// between staves): each page keeps, in order, as many of its systems as
// stand one below the other in its usable height (at least one, at most
// its count), and is set to hold that many from now on; the others go to
// the front of the next page, whose own systems move on in turn, and what
// the last page cannot hold goes onto new pages with its margins and count.
// The pages that changed have their systems spread again. Returns the first
// system that went onto another page, null when every page still held its
// systems. The caller lays out the page strip and the first systems' indents.
System* KeepSystemsWithinPages(Document* document);
