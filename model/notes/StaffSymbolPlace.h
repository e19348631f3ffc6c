#pragma once

#include "port/Point.h"
#include "port/Rect.h"

#include <cstdint>

class GraphicPort;
class StaffMeasureSymbol;

// The geometry of a staff-measure symbol, read from the staff-measure drawing
// context that it sets first: the measure's left x, width and header width,
// the staff's top line and line space, and the system origin by which the
// symbol's context coordinates become page units. x values stored in
// thousandths of the usable width and y values in thousandths of the line
// space below the top line map to context coordinates here.
class StaffSymbolPlace {
public:
    // Sets the context from the symbol, then reads it.
    StaffSymbolPlace(GraphicPort* port, StaffMeasureSymbol* symbol);

    // Whether the staff can place anything: a line space of at least 2 page
    // units (a damaged file may hold less).
    bool IsUsable() const { return lineSpace >= kSmallestLineSpace; }
    int32_t X(int32_t storedX) const;
    int32_t Y(int32_t storedY) const;
    // The stored position of a context point, as the insertions of arpeggios
    // and dynamics take it from a click: x in thousandths of the usable width
    // (rounded), y in thousandths of the line space below the top line. False
    // when the measure has no usable width or the staff no line space to
    // measure in: nothing can be placed there.
    bool StoredPointAt(Point point, Point& stored) const;
    // A context rectangle in page units.
    Rect ToPage(const Rect& rect) const;

    static constexpr int32_t kSmallestLineSpace = 2;

    int32_t measureLeft = 0;
    int32_t measureWidth = 0;
    int32_t headerWidth = 0;
    int32_t staffTop = 0;
    int32_t lineSpace = 0;
    int32_t originH = 0;
    int32_t originV = 0;
};
