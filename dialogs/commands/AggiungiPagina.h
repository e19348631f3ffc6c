#pragma once

#include "dialogs/commands/DAggiungiPagina.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Ajout de pages", read by the add-pages command.
class AggiungiPagina : public DialogWindow, public DAggiungiPagina {
public:
    explicit AggiungiPagina(Document* document, QWidget* parent = nullptr)
        : DAggiungiPagina(document, parent) {}

    // The reference page.
    int16_t GetPage() const { return _page; }
    // The number of pages to add.
    int16_t GetCount() const { return _count; }
    // Whether the pages go after the reference page ("après").
    bool IsAfter() const { return _after; }
};
