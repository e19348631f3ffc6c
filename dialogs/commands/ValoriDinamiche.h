/*
 * Gives the note-velocity command the state held by DValoriDinamica, with the mode reduced to a
 * yes or no and the numbers narrowed to 16 bits.
 */
#pragma once

#include "dialogs/commands/DValoriDinamica.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Changer la vélocité", read by the note-velocity command.
class ValoriDinamiche : public DialogWindow, public DValoriDinamica {
public:
    explicit ValoriDinamiche(Document* document, QWidget* parent = nullptr)
        : DValoriDinamica(document, parent) {}

    bool IsSingleValue() const { return _mode == kModeSingle; }
    // The cast does not check the range, so the value must already fit in 16 bits.
    int16_t GetValue() const { return int16_t(_value); }
    int16_t GetStartValue() const { return int16_t(_start); }
    int16_t GetEndValue() const { return int16_t(_end); }
};
