#pragma once

#include "dialogs/commands/DQuantizzazione.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Importer MIDI", read by the import command through its getters.
class Quantizzazione : public DialogWindow, public DQuantizzazione {
public:
    explicit Quantizzazione(QWidget* parent = nullptr) : DQuantizzazione(parent) {}

    // 0 (no quantisation) .. 7 (a hundred-twenty-eighth).
    int16_t GetGrid() const { return int16_t(_level - 1); }
    bool GetTupletsOn() const { return _tupletsOn; }
    // 1..5: tuplets of 3 .. 2 x kind + 1 are tried.
    int16_t GetTupletKind() const { return _tupletSize; }
    // The shortest value inside a tuplet: 2 (a half) .. 128.
    int16_t GetTupletFinest() const { return int16_t(1 << _resolution); }
};
