#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Document;
class GraphicPort;
class Measure;
class WindowSheet;

// The meter shown at a measure stays shown when the measures or pages that
// showed it go: the time signature in force there is kept by value before
// the removal (its glyph may go with them) and put on the measure again
// afterwards when the signature then before it shows something else.

// A time signature as its copy needs it.
struct ShownMeter {
    std::string glyphName;
    uint8_t hidden = 0;
    uint8_t placement = 0;
    uint8_t style = 0;
};

// The time signature shown at the measure: its own on its first staff, else
// the nearest earlier one; nothing when none has a glyph.
std::optional<ShownMeter> MeterShownAt(Document* document, Measure* measure);
// The measure shows the meter on every staff again unless it shows a time
// signature of its own or the signature now before it has the same glyph;
// what it gets is filed with the sheet when the sheet shows its page.
void KeepMeterShown(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                    const ShownMeter& meter);
