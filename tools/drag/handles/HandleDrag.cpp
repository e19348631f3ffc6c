/*
 * Gathers the objects of a handle drag once each, starts the sheet's drag over them and ends it on
 * abandon or destruction.
 */
#include "tools/drag/handles/HandleDrag.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/ControlPoint.h"

#include <algorithm>

HandleDrag::HandleDrag(int32_t x, int32_t y, WindowZuna* window, ControlPoint* pressed, bool clickDeselects)
    : Dragger(x, y, window ? window->GetSheet() : nullptr), _window(window), _pressed(pressed),
      _clickDeselects(clickDeselects) {}

HandleDrag::~HandleDrag() {
    EndSheetDrag();
}

void HandleDrag::AddDragged(DrawPatch* object) {
    // A tuplet's handle can arrive both as a selected point and as a member of its set, so repeats
    // are dropped.
    if (!object || std::find(_listed.begin(), _listed.end(), object) != _listed.end()) return;
    _listed.push_back(object);
    _drawList.Add(object);
}

void HandleDrag::BeginSheetDrag() {
    if (!_drawList.IsEmpty()) GetSheet()->BeginDrag(&_drawList, true);
}

void HandleDrag::Abandon(GraphicPort*) {
    EndSheetDrag();
    if (_clickDeselects && _pressed) _pressed->SetSelected(false, _window);
    if (_window) _window->Update();
}
