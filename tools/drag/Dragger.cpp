#include "tools/drag/Dragger.h"

#include "display/ListElem.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "model/structure/document/Document.h"
#include "platform/AssertFailed.h"
#include "port/GraphicPort.h"
#include "port/Rect.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

namespace {
constexpr const char* kDraggerFile = "Dragger";
constexpr int kSheetAssertLine = 104;
} // namespace

Dragger::Dragger(int32_t x, int32_t y, WindowSheet* sheet) : _sheet(sheet), _lastX(x), _lastY(y) {
    Check(sheet != nullptr, "ws", kDraggerFile, kSheetAssertLine);
}

Dragger::~Dragger() {
    // A dragger that never finished (an exception, a forgotten cancel) still
    // leaves no step open and no sheet pointing at its list.
    EndSheetDrag();
    CloseStep();
}

void Dragger::ElementBounds(Rect& out, GraphicPort*, void*, bool) {
    out = Rect{0, 0, 0, 0};
}

void Dragger::PointerMoved(GraphicPort* port, Selection selection, int32_t x, int32_t y) {
    if (_ended) return;
    if (x < 0 || y < 0 || x > Document::_pageWidth || y > Document::_pageHeight) return;
    const int32_t dx = x - _lastX;
    const int32_t dy = y - _lastY;
    if (!CanMove(dx, dy)) return;
    _refused = false;
    Move(port, selection, dx, dy, false);
    if (_refused) return;
    _lastX = x;
    _lastY = y;
}

void Dragger::ArrowKey(GraphicPort* port, Selection selection, int16_t key) {
    if (_ended) return;
    switch (key) {
    case GraphicPort::kArrowLeft:
        if (CanMove(1, 0)) Move(port, selection, -1, 0, true);
        break;
    case GraphicPort::kArrowRight:
        if (CanMove(1, 0)) Move(port, selection, 1, 0, true);
        break;
    case GraphicPort::kArrowUp:
        if (CanMove(0, 1)) Move(port, selection, 0, -1, true);
        break;
    case GraphicPort::kArrowDown:
        if (CanMove(0, 1)) Move(port, selection, 0, 1, true);
        break;
    default:
        break;
    }
}

void Dragger::Move(GraphicPort* port, Selection selection, int32_t dx, int32_t dy, bool keyboard) {
    OpenStepOnce();
    _moved = true;
    for (ListElem* element : SelectionIterator(selection))
        MoveElement(port, element->GetObject(), dx, dy, keyboard);
}

void Dragger::Finish(GraphicPort* port, Selection selection) {
    if (_ended) return;
    if (_moved)
        for (ListElem* element : SelectionIterator(selection))
            FinishElement(port, element->GetObject());
    else
        Abandon(port);
    EndSheetDrag();
    CloseStep();
    _ended = true;
}

void Dragger::Cancel(GraphicPort* port) {
    if (_ended) return;
    Abandon(port);
    EndSheetDrag();
    CloseStep();
    _ended = true;
}

void Dragger::EndSheetDrag() {
    if (_sheet->DraggedObjects()) _sheet->EndDrag();
}

void Dragger::OpenStepOnce() {
    if (_stepOpen || _moved) return;
    if (_joinLastStep) {
        // Still inside the placement's step: its owner closes it.
        if (NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull(); pool && pool->InStep())
            return;
        MemoryManager::Instance()->CurrentPool()->ResumeEdit();
    } else {
        MemoryManager::Instance()->BeginEdit();
    }
    _stepOpen = true;
}

void Dragger::CloseStep() {
    if (!_stepOpen) return;
    _stepOpen = false;
    MemoryManager::Instance()->EndEdit();
}
