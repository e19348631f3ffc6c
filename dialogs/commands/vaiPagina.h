#pragma once

#include "dialogs/commands/DvaiPagina.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Aller à la page", read by the go-to-page command.
class vaiPagina : public DialogWindow, public DvaiPagina {
public:
    explicit vaiPagina(int pageCount, QWidget* parent = nullptr) : DvaiPagina(pageCount, parent) {}

    int16_t GetPage() const { return _page; }
};
