/*
 * Fills a floating palette from its toolbar resource, wrapping the buttons before the palette is
 * shown and sized.
 */
#include "app/BasePalette.h"

#include "resources/ToolbarResource.h"

BasePalette::BasePalette(QWidget* owner) : ui::Palette(owner) {}

void BasePalette::WrapInTwoColumns() {
    const int count = ButtonCount();
    // With five buttons, i runs from 0 to 2 and only button 1 gets a wrap.
    for (int i = 0; i <= count - 3; ++i)
        SetWrap(i, i % 2 == 1);
    LayOut();
}

void BasePalette::ShowFloating(const QString& title, int left, int top, int toolbarResource) {
    if (const ToolbarResource* bar = ToolbarResource::Find(toolbarResource)) SetButtons(bar->Buttons());
    WrapInTwoColumns();
    ui::Palette::ShowFloating(title, QPoint(left, top));
    adjustSize();
}
