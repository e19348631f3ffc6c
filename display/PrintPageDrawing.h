#pragma once

class Document;
class GraphicPort;
class Page;

// The drawing of one printed page. Every drawn object of the page draws
// itself through its own Draw, as printed (hidden objects obey the
// do-not-print switches), straight onto the printer's port, with no window
// sheet, in this order: the page texts; then system by system its staves
// (the sub-staves of a custom staff included) and measure by measure, with
// the measure's drawing context published first, the measure, its measure
// symbols (a chord symbol after the beam markers of its first stem; endings,
// codas and tempo marks), then per measure staff its staff symbols and per
// voice each symbol's attributes, a rest with its beam markers, a chord with
// every attribute of every note of its chord symbol; spanning symbols are
// drawn once per page. Last, each system's staff connections and instrument
// names are laid out and drawn as the page preferences' name rules ask
// (InstrumentNameRule). The places the layout computes are given back
// afterwards, so that printing leaves the document as it was, and so is the
// screen's page drawing context, so that no later drawing reaches the
// printer's port.

// The port, document and page that DrawPrintPage draws.
void SetPrintPageContext(GraphicPort* port, Document* document, Page* page);
// Draws the page of the print context; nothing without one.
void DrawPrintPage();
