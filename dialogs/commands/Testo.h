#pragma once

#include "dialogs/commands/DTesto.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Insertion de texte", read by the text command through its getters.
class Testo : public DialogWindow, public DTesto {
public:
    // The score window is not used.
    Testo(Document* document, QWidget* parent = nullptr) : DTesto(document, parent) {}

    // The face of the chosen font (Windows-1252 bytes).
    std::string GetFontName() { return ChosenFontName(); }
    // The style code: 0 normal, 1 bold, 2 italic.
    int16_t GetStyle() const { return ChosenStyle(); }
    // Font-size units, 21 to the point.
    int16_t GetSize() const { return ChosenSize(); }
    // 17 all staves, 18 the staff clicked, 19 the page.
    int16_t GetTextKind() const { return _kind; }
    // Windows-1252 bytes; a single blank for no text.
    std::string GetText() const { return ChosenText(); }
};
