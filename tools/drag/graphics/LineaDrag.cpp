/*
 * Drags a whole line: the constructor hands the line and its handles to the sheet, and MoveElement
 * then shifts the line's stored points step by step.
 */
#include "tools/drag/graphics/LineaDrag.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "model/graphics/GraphicObj.h"
#include "model/notes/StaffSymbolPlace.h"
#include "tools/drag/graphics/GraphicCP.h"
#include "tools/drag/graphics/GraphicHandles.h"

LineaDrag::LineaDrag(int32_t x, int32_t y, WindowZuna* window, GraphicObj* line)
    : Dragger(x, y, window ? window->GetSheet() : nullptr), _window(window) {
    _drawList.Add(line);
    for (GraphicCP* handle : GraphicHandles::Find(window, line).handles)
        if (handle) _drawList.Add(handle);
    GetSheet()->BeginDrag(&_drawList, true);
}

// The sheet was given a pointer to _drawList, so the drag ends here, before that member is
// destroyed.
LineaDrag::~LineaDrag() {
    EndSheetDrag();
}

void LineaDrag::MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) {
    auto* line = static_cast<GraphicObj*>(element);
    StaffSymbolPlace place(port, line);
    const Point delta = GraphicObj::StoredDelta(place, dx, dy, keyboard);
    line->MoveBy(delta.h, delta.v);
    // The handles follow only after MoveBy, since they are placed from the moved line.
    GraphicHandles::Follow(_window, line);
    GetSheet()->DragUpdate();
}
