#pragma once

#include "dialogs/commands/DAlterazioniChiave.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Armure": the dialog as a window of the program, read by the
// key-signature command through its getters.
class AlterazioniInChiave : public DialogWindow, public DAlterazioniChiave {
public:
    explicit AlterazioniInChiave(Document* document, QWidget* parent = nullptr)
        : DAlterazioniChiave(document, parent) {}

    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
    // -7 .. +7: sharps positive, flats negative.
    int8_t GetKey() const { return int8_t(_key); }
    int16_t GetTransposeNotes() const { return _transposeNotes; }
    // 1 up, 2 down.
    int16_t GetDirection() const { return _direction; }
    // 5 major, 6 minor.
    int16_t GetMode() const { return _mode; }
    // 1 the selected staves, 2 all staves.
    int16_t GetStaves() const { return _staves == kStavesSelected ? 1 : 2; }
};
