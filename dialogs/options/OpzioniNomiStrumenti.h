#pragma once

#include "dialogs/options/DOpzNomiStrumenti.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Configuration des noms d'instrument", read by the
// instrument-name options command after OK.
class OpzioniNomiStrumenti : public DialogWindow, public DOpzNomiStrumenti {
public:
    explicit OpzioniNomiStrumenti(Document* document, QWidget* parent = nullptr)
        : DOpzNomiStrumenti(document, parent) {}

    // 1 facing each system, 2 the first system only; a stored mode the list
    // lacks, while the list is left alone.
    int16_t GetSystemMode() const { return _systemMode; }
    // 1 all pages, 2 odd, 3 even, 4 the first only; likewise.
    int16_t GetPageMode() const { return _pageMode; }
    uint8_t IsFirstSystemShifted() const { return _shift; }
};
