#pragma once

#include "dialogs/commands/DLiricheMFC.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Insertion de paroles", read by the lyrics command through its getters.
class DLiriche : public DialogWindow, public DLiricheMFC {
public:
    DLiriche(Document* document, QWidget* parent = nullptr) : DLiricheMFC(document, parent) {}

    std::string GetFontName() { return ChosenFontName(); }
    int16_t GetStyle() const { return ChosenStyle(); }
    int16_t GetSize() const { return ChosenSize(); }
    std::string GetText() const { return ChosenText(); }
};
