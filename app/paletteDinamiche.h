#pragma once

#include "app/SymbolPalette.h"
#include "display/WrapPalette.h"
#include "tools/insert/PaletteToolState.h"

// The dynamics palette as one object: the palette facade the program sees and the
// floating palette of the dynamics tool. The framework's base comes first, as Qt
// requires of the classes it derives.
class paletteDinamiche : public SymbolPalette, public WrapPalette {
public:
    explicit paletteDinamiche(QWidget* owner) : SymbolPalette(owner, kToolDynamics) {}
    ~paletteDinamiche() override = default;

    // The buttons follow the tool state through their update handlers.
    void Refresh(int32_t) override {}
};
