#pragma once

#include <cstdint>

class GraphicPort;
class MeasureStaffCrd;
class MeasureStaffText;
class PageText;
class SimboliVari;
class SystemCrd;
class WindowSheet;
class ZunaFont;

// The tools that put a fixed object at the clicked point, without a drag:
// the miscellaneous-symbol tools, one music-font glyph named by the palette's
// descriptor in the measure staff under the point, and the text tool, the
// text prepared in the document's text preferences ("TextPref") tied to all
// staves (kind 17: a staff text with its MarkText anchor), to the staff under
// the point (18) or to the page (19). Staff positions are measure positions
// (MeasurePosition). Every click places another copy of the same text until
// the text dialog changes it; a text of one blank places nothing. Each click
// runs inside the dispatcher's edit step.

// The click entries: x from the page's left margin, y from the system's top.
void InsertSimboloVario(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, const char* descriptor,
                        WindowSheet* sheet);
void InsertText(GraphicPort* port, WindowSheet* sheet, const SystemCrd& crd, int32_t x, int32_t y);

// The symbol with the glyph (whose reference it takes) in the coordinate's
// measure staff, filed in the sheet; a coordinate without system, measure or
// staff is a consistency failure.
SimboliVari* CreateSimboloVario(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y,
                                const char* glyph, WindowSheet* sheet);
// The texts take the font's reference. The staff texts go among the measure
// staff's symbols in order of x; the page text stores x unchanged and y from
// the page's top margin, moved onto the paper where its ink would reach off
// it (PageText::KeepOnPaper).
MeasureStaffText* CreateStaffTextAllStaves(GraphicPort* port, const SystemCrd& crd, int32_t x, int32_t y,
                                           ZunaFont* font, const char* text, WindowSheet* sheet);
MeasureStaffText* CreateStaffText(GraphicPort* port, const SystemCrd& crd, int32_t x, int32_t y,
                                  ZunaFont* font, const char* text, WindowSheet* sheet);
PageText* CreatePageText(GraphicPort* port, WindowSheet* sheet, const SystemCrd& crd, int32_t x, int32_t y,
                         ZunaFont* font, const char* text);

// Fills the symbol and text tools' click slots that are empty.
void InstallSymbolTextEntries();
