#pragma once

#include "app/SymbolPalette.h"
#include "display/WrapPalette.h"
#include "tools/insert/PaletteToolState.h"

// The text palette as one object: the palette facade the program sees and the
// floating palette of the text tool. The framework's base comes first, as Qt
// requires of the classes it derives.
class paletteTesto : public SymbolPalette, public WrapPalette {
public:
    explicit paletteTesto(QWidget* owner) : SymbolPalette(owner, kToolText) {}
    ~paletteTesto() override = default;

    // The buttons follow the tool state through their update handlers.
    void Refresh(int32_t) override {}
};
