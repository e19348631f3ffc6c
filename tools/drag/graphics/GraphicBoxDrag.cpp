/*
 * Pulls a box shape out while the pointer moves. The first MoveElement makes the shape through the
 * callback and starts the sheet's drag with it; that call and the later ones shift its second
 * corner. FinishElement then sorts the corners, or deletes a shape too small to keep.
 */
#include "tools/drag/graphics/GraphicBoxDrag.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/graphics/BoxGraphicObj.h"
#include "model/notes/StaffSymbolPlace.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

GraphicBoxDrag::GraphicBoxDrag(int32_t x, int32_t y, WindowZuna* window, BoxMaker make)
    : Dragger(x, y, window ? window->GetSheet() : nullptr), _window(window), _make(std::move(make)) {}

GraphicBoxDrag::~GraphicBoxDrag() {
    // The sheet holds a pointer to _drawList, so its drag ends before that member is destroyed.
    EndSheetDrag();
}

void GraphicBoxDrag::MoveElement(GraphicPort* port, void*, int32_t dx, int32_t dy, bool keyboard) {
    if (!_box) {
        // The first motion: the shape is made now, inside the drag's step.
        _box = _make ? _make(port) : nullptr;
        if (!_box) return;
        _drawList.Add(_box);
        GetSheet()->BeginDrag(&_drawList, true);
    }
    StaffSymbolPlace place(port, _box);
    const Point delta = GraphicObj::StoredDelta(place, dx, dy, keyboard);
    const Point second = _box->GetCorner2();
    _box->SetCorner2(second.h + delta.h, second.v + delta.v);
    GetSheet()->DragUpdate();
}

void GraphicBoxDrag::FinishElement(GraphicPort*, void*) {
    if (!_box) return;
    const Point a = _box->GetCorner1(), b = _box->GetCorner2();
    // Both extents must be under 10: 9 by 9 is deleted, 9 by 40 stays.
    if (std::abs(b.h - a.h) < kSmallestSize && std::abs(b.v - a.v) < kSmallestSize) {
        DeleteBox();
        return;
    }
    // Pulled up or to the left: the corners are stored in order, as two clicks make them.
    _box->SetCorner1(std::min(a.h, b.h), std::min(a.v, b.v));
    _box->SetCorner2(std::max(a.h, b.h), std::max(a.v, b.v));
}

void GraphicBoxDrag::DeleteBox() {
    if (!_box) return;
    // The sheet's drag ends while the shape in its list still exists.
    EndSheetDrag();
    DeleteGraphicObject(GetSheet(), _window ? _window->GetDocument() : nullptr, _box);
    _box = nullptr;
}
