#pragma once

#include "display/SheetEntry.h"
#include "port/Rect.h"

#include <cstdint>
#include <vector>

// One cell of the window sheet's grid: the objects filed in it, in filing
// order and each at most once, its rectangle in page units, and whether the
// next repaint of dirty cells must redraw it.
struct SheetCell {
    std::vector<SheetEntry> entries;
    Rect rectangle{};
    uint8_t dirty = 0;

    // Whether the cell owns the point. Cells are half-open (left and top
    // edges inside, right and bottom outside), so that the cells of the grid
    // share no point: a point on the border of two cells belongs to the one
    // right of or below it, where every object it can hit is filed (an object
    // is filed in each cell its bounds overlap).
    bool Owns(int32_t h, int32_t v) const {
        return rectangle.left <= h && h < rectangle.right && rectangle.top <= v && v < rectangle.bottom;
    }

    bool Lists(const DrawPatch* object) const {
        for (const SheetEntry& entry : entries)
            if (entry.object == object) return true;
        return false;
    }
};
