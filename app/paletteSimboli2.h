#pragma once

#include "app/SymbolPalette.h"
#include "display/WrapPalette.h"
#include "tools/insert/PaletteToolState.h"

// The second symbols palette as one object: the palette facade the program sees and the
// floating palette of the second symbols tool. The framework's base comes first, as Qt
// requires of the classes it derives.
class paletteSimboli2 : public SymbolPalette, public WrapPalette {
public:
    explicit paletteSimboli2(QWidget* owner) : SymbolPalette(owner, kToolSymbols2) {}
    ~paletteSimboli2() override = default;

    // The buttons follow the tool state through their update handlers.
    void Refresh(int32_t) override {}
};
