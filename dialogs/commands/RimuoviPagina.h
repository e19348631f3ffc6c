#pragma once

#include "dialogs/commands/DRimuoviPagina.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Suppression de pages", read by the remove-pages command.
class RimuoviPagina : public DialogWindow, public DRimuoviPagina {
public:
    explicit RimuoviPagina(Document* document, QWidget* parent = nullptr)
        : DRimuoviPagina(document, parent) {}

    // The two pages as entered, in either order.
    int16_t GetFromPage() const { return _from; }
    int16_t GetToPage() const { return _to; }
};
