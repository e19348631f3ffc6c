#pragma once

#include "dialogs/commands/DChiaviDo.h"
#include "display/DialogWindow.h"
#include "tools/insert/PaletteToolState.h"

#include <cstdint>

// The facade of "Autres clés": the dialog as a window of the program.
class ChiaviDo : public DialogWindow, public DChiaviDo {
public:
    explicit ChiaviDo(QWidget* parent = nullptr) : DChiaviDo(parent) {}

    // The clef item of the chosen C clef (11 baritone, 12 tenor, 6 alto, 13
    // mezzo-soprano, 14 soprano); 0 for no choice.
    int16_t GetVariant() const { return CClefItemOfChoice(_choice); }
};
