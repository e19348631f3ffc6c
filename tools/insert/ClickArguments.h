#pragma once

#include <cstdint>

class GraphicPort;
class SystemCrd;
class WindowSheet;
class WindowZuna;

// What the click dispatcher hands to the operation a click runs. For the
// insertions the point is system-relative (x less the page's left margin, y
// less the top of the system under the point); for the eraser and the arrow it
// is the page point as the view delivered it.
struct ClickArguments {
    SystemCrd* crd = nullptr; // document, page and the system under the point
    int16_t voice = 1;        // the tool bar's voice (1 when it shows all voices)
    GraphicPort* port = nullptr;
    WindowSheet* sheet = nullptr;
    WindowZuna* window = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    const char* descr = ""; // the glyph-name descriptor of the palette item
    bool all = true;        // whether the tool bar shows all voices
    int16_t count = 0;      // dots: 1..3; dynamics: the dynamic's kind; rectangle: 1 filled
};
