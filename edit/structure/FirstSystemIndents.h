#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class Page;
class System;

// The indent of the first system of a page: the room its connection signs and
// its staff names need, so that the names stand whole on the page. The
// system keeps its place on the page strip while its staves and measures start
// at the indent. Which pages are indented follows the page mode of the
// document's "PagePref" (1 all pages, 2 odd, 3 even, 4 the first only); room
// is made when the program shows instrument names, the same switch that has
// them drawn, or when the document's "PagePref" asks for its first systems to
// be shifted right (the same room, the names hidden). They run inside the calling command's edit step.

// The room of the system's signs plus the name gap and its widest name in the
// instrument-name font; 0 when neither signs nor names need room. Places the
// system's connections as the drawing does.
int32_t MeasureSystemIndent(GraphicPort* port, Document* document, System* system);
// Indents the first system of every page the page mode names and takes the
// indent away from the first system of every other page. When the names are
// drawn on every system, the other systems of those pages are indented too.
void UpdateFirstSystemIndents(GraphicPort* port, Document* document);
// Indents the page's first system ("s" when it has none).
void IndentFirstSystem(GraphicPort* port, Document* document, Page* page);
// Lays the first systems of all pages out without indent: walking the
// systems with a running offset on the page strip (grown after every system
// by the last first system's width), each first system of a page spans the
// page's usable width from the offset, its staves start there and its
// connections are placed again (when a port is given); the other systems
// lose their indent.
void PlaceFirstSystems(GraphicPort* port, Document* document);
// Where the system's staves start: after its indent, at its left edge when it
// has no staff.
int32_t StavesStartAt(System* system);
// Whether the system is the first of its page.
bool IsFirstSystemOfPage(System* system);
// Whether a page of that number is indented under the page mode.
bool PageModeIndents(int16_t pageMode, int16_t pageNumber);
int32_t RectWidth(int32_t left, int32_t top, int32_t right, int32_t bottom);
