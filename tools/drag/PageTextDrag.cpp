/*
 * Moves a page text by adding each pointer step to its stored position; the sheet's drag runs from
 * the constructor to the finish or the destructor.
 */
#include "tools/drag/PageTextDrag.h"

#include "display/WindowSheet.h"
#include "model/marks/PageText.h"

PageTextDrag::PageTextDrag(int32_t x, int32_t y, WindowSheet* sheet, PageText* text)
    : Dragger(x, y, sheet), _text(text) {
    _dragged.Add(text);
    sheet->BeginDrag(&_dragged, true);
}

PageTextDrag::~PageTextDrag() {
    EndSheetDrag();
}

void PageTextDrag::MoveElement(GraphicPort* port, void*, int32_t dx, int32_t dy, bool) {
    Point at{0, 0};
    // The step starts from the position already held at the edge, so travel beyond it is
    // forgotten.
    _text->GetPosition(at);
    _text->SetPosition(at.h + dx, at.v + dy);
    // Dragged past the paper's edge, the text stops at it.
    if (port) _text->KeepOnPaper(port);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void PageTextDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
