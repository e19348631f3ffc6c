/*
 * Runs the life of a drag: it opens the edit step, turns positions or keys into deltas for the
 * drag class, and ends the sheet's drag. Finish commits and closes the step, while Cancel leaves
 * it open for the caller to take. Both set _ended, after which further input and a second end do
 * nothing. _stepOpen records whether this dragger has a step to close, so a step opened by someone
 * else is left to its owner.
 */
#include "tools/drag/Dragger.h"

#include "display/ListElem.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "model/structure/document/Document.h"
#include "platform/AssertFailed.h"
#include "port/GraphicPort.h"
#include "port/Pixmap.h"
#include "port/Rect.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <utility>

namespace {
constexpr const char* kDraggerFile = "Dragger";
constexpr int kSheetAssertLine = 104;
} // namespace

Dragger::Dragger(int32_t x, int32_t y, WindowSheet* sheet) : _sheet(sheet), _lastX(x), _lastY(y) {
    Check(sheet != nullptr, "ws", kDraggerFile, kSheetAssertLine);
    // Before the drag class lifts its objects out of the sheet: their records
    // are the step's. Inside an open step (a placement this drag sizes) the
    // drag joins that step.
    NewMemoryPool* pool = MemoryManager::_instance ? MemoryManager::_instance->CurrentPoolOrNull() : nullptr;
    if (pool && !pool->InStep()) {
        MemoryManager::Instance()->BeginEdit();
        _stepOpen = true;
    }
}

Dragger::~Dragger() {
    // A dragger that never finished (an exception, a forgotten cancel) still
    // leaves no step open and no sheet pointing at its list.
    EndSheetDrag();
    // After a Cancel this closes the step only if the caller has not taken it with LetGoOfStep.
    CloseStep();
}

void Dragger::ElementBounds(Rect& out, GraphicPort*, void*, bool) {
    // An empty rectangle serves the drag classes that draw no outline.
    out = Rect{0, 0, 0, 0};
}

void Dragger::PointerMoved(GraphicPort* port, Selection selection, int32_t x, int32_t y) {
    if (_ended) return;
    if (x < 0 || y < 0 || x > Document::_pageWidth || y > Document::_pageHeight) return;
    const int32_t dx = x - _lastX;
    const int32_t dy = y - _lastY;
    if (!CanMove(dx, dy)) return;
    // MoveElement may set the flag through RefuseStep, so it is cleared before each step. If the
    // last x is 100 and a move to 103 is refused, a pointer at 107 next gives a dx of 7.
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
        // CanMove is asked with 1 for both directions, so it judges the axis and not the sign.
        // Keys leave the last pointer position as it was.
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

void Dragger::TrackMouse(GraphicPort* port, Selection selection, bool flag) {
    if (_ended) return;
    for (ListElem* element : SelectionIterator(selection))
        BeginElement(port, element->GetObject(), flag);
    SaveAndDrawOutlines(port, selection, flag);
    while (port->StillDown()) {
        Point at{};
        port->GetMouse(at);
        if (at.h > Document::_pageWidth || at.v > Document::_pageHeight) continue;
        const int32_t dx = at.h - _lastX;
        const int32_t dy = at.v - _lastY;
        if (!CanMove(dx, dy)) continue;
        Move(port, selection, dx, dy, false);
        _lastX = at.h;
        _lastY = at.v;
        // The screen comes back under the old outlines, then the new ones are drawn.
        port->ClearDeviceOffset();
        for (const std::unique_ptr<Pixmap>& piece : _savedPieces)
            if (piece) port->RestoreBits(piece.get(), 1);
        SaveAndDrawOutlines(port, selection, flag);
    }
    Finish(port, selection);
}

void Dragger::SaveAndDrawOutlines(GraphicPort* port, Selection selection, bool flag) {
    std::vector<std::unique_ptr<Pixmap>> pieces;
    // All pieces are saved before the first outline is drawn; otherwise a piece could contain a
    // neighbour's outline, and restoring it would leave that outline on the screen.
    for (ListElem* element : SelectionIterator(selection)) {
        Rect bounds{0, 0, 0, 0};
        ElementBounds(bounds, port, element->GetObject(), flag);
        port->ClearDeviceOffset();
        pieces.emplace_back(port->SaveBits(&bounds, 1));
    }
    // The old pieces are released once, here or with the dragger.
    _savedPieces = std::move(pieces);
    for (ListElem* element : SelectionIterator(selection))
        DrawElement(port, element->GetObject());
}

void Dragger::Move(GraphicPort* port, Selection selection, int32_t dx, int32_t dy, bool keyboard) {
    // Must come before _moved is set, since OpenStepOnce does nothing once a move has been made.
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
    // The sheet's drag ends while the step is still open, so that changes made by ending it fall
    // inside the step.
    EndSheetDrag();
    CloseStep();
    _ended = true;
}

void Dragger::Cancel(GraphicPort* port) {
    if (_ended) return;
    Abandon(port);
    EndSheetDrag();
    _ended = true;
}

void Dragger::EndSheetDrag() {
    if (_sheet->DraggedObjects()) _sheet->EndDrag();
}

void Dragger::OpenStepOnce() {
    if (_stepOpen || _moved) return;
    // Still inside the step the drag was made in: its owner closes it.
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
    if (!pool || pool->InStep()) return;
    // Reached when the constructor opened no step, for instance because a placement's step was
    // open then and has closed since. Resuming that step keeps the placement and its sizing in one
    // undo.
    if (_joinLastStep)
        pool->ResumeEdit();
    else
        MemoryManager::Instance()->BeginEdit();
    _stepOpen = true;
}

void Dragger::CloseStep() {
    if (!_stepOpen) return;
    // Cleared before EndEdit, so that a call arriving while the step closes cannot close it twice.
    _stepOpen = false;
    MemoryManager::Instance()->EndEdit();
}
