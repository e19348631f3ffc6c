#pragma once

#include "app/SymbolPalette.h"
#include "display/WrapPalette.h"
#include "tools/insert/PaletteToolState.h"

// The first symbols palette as one object: the palette facade the program sees and the
// floating palette of the first symbols tool. The framework's base comes first, as Qt
// requires of the classes it derives.
class paletteSimboli1 : public SymbolPalette, public WrapPalette {
public:
    explicit paletteSimboli1(QWidget* owner) : SymbolPalette(owner, kToolSymbols1) {}
    ~paletteSimboli1() override = default;

    // The buttons follow the tool state through their update handlers.
    void Refresh(int32_t) override {}
};
