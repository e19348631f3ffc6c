#pragma once

#include <cstdint>

class DrawPatch;
class GraphicPort;
class SystemCrd;
class WindowZuna;
class WRegion;

// The arrow's click on the page: the object under the pointer becomes the
// marked area of the window (the port's selection region, shown inverted),
// which the selection builders of every command on the marked area then read;
// a click on empty paper lets the port track a rubber-band rectangle (a click
// without movement clears the marked area). The drags that a press on a
// symbol starts belong to the drag tools; until they are installed (see
// SetSymbolDragHook) the press selects the symbol.
class ArrowSelection {
public:
    // Called with the object under the point; true when it started a drag,
    // which then replaces the selection.
    using SymbolDragHook = bool (*)(GraphicPort* port, WindowZuna* window, SystemCrd& crd, DrawPatch* hit,
                                    int32_t x, int32_t y);
    static void SetSymbolDragHook(SymbolDragHook hook) { _dragHook = hook; }

    // The page point (x, y) of the window's current page.
    static void SelectOrDragAtPoint(GraphicPort* port, WindowZuna* window, SystemCrd& crd, int32_t x,
                                    int32_t y);
    // Whether a press at page height y on the hit object takes the symbol: the
    // symbols that the arrow drags, a chord only within half a line space of
    // one of its heads; staves, bar lines and the marks of ties and tuplets
    // are empty paper to the arrow.
    static bool IsSymbolTarget(DrawPatch* hit, int32_t y);
    // Makes the object's drawn area the window's marked area, replacing the
    // previous one (which is un-inverted first). False when it draws nothing.
    static bool SelectObject(GraphicPort* port, WindowZuna* window, DrawPatch* object);
    // The region (device pixels less the device offset, as the port keeps its
    // selection) that the object's bounds cover; null when it has none.
    static WRegion* RegionOf(GraphicPort* port, WindowZuna* window, DrawPatch* object);

private:
    static inline SymbolDragHook _dragHook = nullptr;
};
