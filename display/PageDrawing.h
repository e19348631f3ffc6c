#pragma once

#include <cstdint>

class GraphicPort;

// The full drawing pass of a page: everything drawn on the page of the
// drawing context is filed, with drawing, into the context's window sheet
// (see PageDrawContext.h and PageWalker.h), system by system, followed by the
// staff connections and instrument names, and the page frame.

// Draws the whole page of the context into the context's sheet and closes the
// pass (the drawn-spanner sets are emptied). Call SetDrawContext first.
void DrawPage();

// The page frame from (60, 60) to the page width and height of the page
// preferences, three pixels wide: red when the margins are shown, else white,
// which paints out a frame shown before. On the context's port, or on `port`;
// never on a printer, since the frame is a guide of the screen only.
void DrawPageFrame();
void DrawPageFrame(GraphicPort* port);

// Lays out the instrument names of every system of the context page, shown or
// hidden by the page rule (every page, odd, even, first page only) and the
// system rule (every system, first system only), together with the staff
// connections beside which they stand. Signs and names are taken out of the
// context's sheet where they were drawn and filed again at their new places,
// so that the sheet is right before the window is painted. The page drawing
// runs it as its last pass; commands that change names or their rules run it
// on the shown page.
void LayoutPageInstrumentNames();

// The instrument-name rules of the page preferences for one system: whether
// its connections are laid out at all, and then whether it shows its names.
// Page rule 1 every page, 2 odd pages, 3 even pages, 4 the first page only;
// system rule 1 every system, 2 the first system of a page only (systems are
// counted from 1). Any other rule value on a qualifying page, or any other
// page rule, leaves the system alone.
enum class NameRule { LeaveAlone, HideNames, ShowNames };
NameRule InstrumentNameRule(int16_t pageRule, int16_t systemRule, int32_t pageNumber, int32_t systemIndex);
