#pragma once

#include "tools/insert/ClickArguments.h"

#include <cstdint>
#include <string>

class GraphicPort;

// Routes a left click on the page of the current score window by the window's
// edit mode: in insert mode the palette tool's kind and item become a
// glyph-name descriptor ("_Quarto_", "_ChiaveSol_", "_Staccato_" ...) and the
// insertion of that kind of symbol runs as one undoable edit step with the
// point made relative to the system under it; in eraser mode the page point
// goes to the eraser inside an edit step; in arrow mode it goes to the arrow,
// which manages its own steps. The operations are reached through
// ClickEntries. The program creates the one dispatcher at start-up; the view
// forwards clicks only while it exists.
class ClickDispatcher {
public:
    static void Create();
    static void Destroy();
    static ClickDispatcher* Instance() { return _instance; }
    // Fills the empty slots of the operations built so far (the arrow's selection,
    // the accidental and clef palettes, the eraser).
    static void InstallBuiltEntries();

    // Handles one click at the page point (x, y) of the current window's page.
    void DispatchPageClick(int32_t x, int32_t y, GraphicPort* port);

    // The descriptor that an insert-mode click with that kind and item builds
    // (modifiers of the palettes included); empty for items without one.
    static std::string Descriptor(uint8_t kind, int16_t item);

private:
    ClickDispatcher() = default;
    void InsertClick(int32_t x, int32_t y, GraphicPort* port, ClickArguments& arguments);

    static ClickDispatcher* _instance;
};
