#pragma once

#include <cstdint>

class System;
class SystemCrd;

// Hit testing of a click: the structural descent that turns a page point into
// a score coordinate. Only the system lookup is here so far.

// Sets the coordinate's system to the system of its page whose vertical band
// holds y and returns it (x is not used). The gap between two systems is
// shared between them in proportion to their heights, so the boundary lies
// closer to the smaller one; the first system takes every point above it, the
// last every point below. A page without systems gives none. The coordinate
// must name a page and no system yet.
System* FindSystemAtY(SystemCrd& syscoord, int32_t x, int32_t y);
