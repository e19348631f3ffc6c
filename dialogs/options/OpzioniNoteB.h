#pragma once

#include "dialogs/options/DOpzioniLegature.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Configuration des liaisons": the three values shown when it ends.
class OpzioniNoteB : public DialogWindow, public DOpzioniLegature {
public:
    OpzioniNoteB(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DOpzioniLegature(document, parent) {
        (void)window;
    }

    int32_t GetVerticalOffset() const { return _values[kVerticalOffset]; }
    int32_t GetHorizontalOffset() const { return _values[kHorizontalOffset]; }
    int32_t GetCurvature() const { return _values[kCurvature]; }
};
