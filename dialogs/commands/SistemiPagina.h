#pragma once

#include "dialogs/commands/DSistemiPerPagina.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Nb. de systèmes par page", read by the systems-per-page
// command through its getters.
class SistemiPagina : public DialogWindow, public DSistemiPerPagina {
public:
    explicit SistemiPagina(WindowZuna* window, QWidget* parent = nullptr)
        : DSistemiPerPagina(window, parent) {}

    bool IsAllPages() const { return _count.Mode() == LayoutCountFields::kModeAll; }
    int16_t GetSystemsPerPage() const { return _count.Count(); }
    int16_t GetFromPage() const { return _from; }
    int16_t GetToPage() const { return _to; }
};
