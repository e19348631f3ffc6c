#pragma once

#include "app/SymbolPalette.h"
#include "display/WrapPalette.h"
#include "tools/insert/PaletteToolState.h"

// The note-value palette as one object: the palette facade the program sees and the
// floating palette of the note-value tool. The framework's base comes first, as Qt
// requires of the classes it derives.
class paletteNote : public SymbolPalette, public WrapPalette {
public:
    explicit paletteNote(QWidget* owner) : SymbolPalette(owner, kToolNotes) {}
    ~paletteNote() override = default;

    // The buttons follow the tool state through their update handlers.
    void Refresh(int32_t) override {}
};
