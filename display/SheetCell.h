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

    bool Lists(const DrawPatch* object) const {
        for (const SheetEntry& entry : entries)
            if (entry.object == object) return true;
        return false;
    }
};
