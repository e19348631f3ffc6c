#pragma once

#include "app/SymbolPalette.h"
#include "display/WrapPalette.h"
#include "tools/insert/PaletteToolState.h"

// The articulation palette as one object: the palette facade the program sees and the
// floating palette of the articulation tool. The framework's base comes first, as Qt
// requires of the classes it derives.
class paletteArticolazioni : public SymbolPalette, public WrapPalette {
public:
    explicit paletteArticolazioni(QWidget* owner) : SymbolPalette(owner, kToolArticulations) {}
    ~paletteArticolazioni() override = default;

    // The buttons follow the tool state through their update handlers.
    void Refresh(int32_t) override {}
};
