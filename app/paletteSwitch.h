#pragma once

#include "app/BasePalette.h"
#include "display/WrapPalette.h"

// The general palette as one object: the palette facade the program sees and
// the floating palette that shows and hides the others. The framework's base
// comes first, as Qt requires of the classes it derives.
class paletteSwitch : public BasePalette, public WrapPalette {
public:
    explicit paletteSwitch(QWidget* owner) : BasePalette(owner) {}
    ~paletteSwitch() override = default;

    // The buttons follow the palettes' visibility through their update handlers.
    void Refresh(int32_t) override {}
};
