#pragma once

#include "dialogs/commands/DModificaPagina.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Modification de mise en page", read by the page-layout command.
class ModificaPagina : public DialogWindow, public DModificaPagina {
public:
    ModificaPagina(Document* document, Page* page, QWidget* parent = nullptr)
        : DModificaPagina(document, page, parent) {}

    int32_t GetTopMargin() const { return _top; }
    int32_t GetLeftMargin() const { return _left; }
    int32_t GetBottomMargin() const { return _bottom; }
    int32_t GetRightMargin() const { return _right; }
    // The page size of the format chosen.
    int32_t GetPageHeight() const { return _pageHeight; }
    int32_t GetPageWidth() const { return _pageWidth; }
};
