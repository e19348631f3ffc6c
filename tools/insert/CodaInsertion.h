#pragma once

#include <cstdint>

class Coda;
class Document;
class GraphicPort;
class MeasureCrd;
class Page;
class WindowSheet;

// The codas command's change of the score: a repeat instruction ("D.C.",
// "D.S. al coda", "Fine" ...) over a measure, one staff unit above the
// system, its text ending at the measure's right bar line, and higher where
// the notes or marks of its measure reach up there, so that it stands clear of
// them (MarkRoom). Runs inside the
// caller's edit step; the caller redraws or updates the window afterwards.
namespace CodaInsertion {

// The instruction's y: one staff unit (1000 thousandths of 100 page units) above the system's top.
constexpr int32_t kCodaY = -1000;

// The measure of that number (none fails with "(Measure*)meas", a measure
// without a system with "(System*)sys") gets the coda of the type (1 .. 12;
// another fails with "0"). The coordinate names the measure's own page: the
// window's page only decides whether the coda is filed in the sheet at once.
Coda* InsertCoda(GraphicPort* port, WindowSheet* sheet, Document* document, Page* windowPage, int16_t type,
                 int16_t measureNumber);
// Makes the coda on the measure of the coordinate, right-aligned (at the
// start of the measure's music when the measure has no usable width), and
// files it in the sheet when the coordinate's page is the sheet's page.
Coda* PlaceCodaText(GraphicPort* port, WindowSheet* sheet, const MeasureCrd& coordinate, int16_t type);

} // namespace CodaInsertion
