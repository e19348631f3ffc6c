#pragma once

#include <cstdint>

class DrawPatch;

// One listing of a drawn object in a cell of the window sheet: the object and
// its voice number when it was filed (0: the object belongs to no voice).
struct SheetEntry {
    DrawPatch* object;
    int16_t voice;
};
