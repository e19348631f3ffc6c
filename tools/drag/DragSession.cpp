#include "tools/drag/DragSession.h"

#include "display/InsertionCaret.h"
#include "display/WindowZuna.h"
#include "edit/ArrowSelection.h"
#include "platform/gdi/DeviceContext.h"
#include "port/WinPort.h"
#include "store/CurrentPoolScope.h"
#include "store/EditStepListener.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "tools/drag/Dragger.h"

#include <QImage>

#include <utility>

namespace {

// The side of the surface a closing window's drag draws its end on.
constexpr int kClosingSurfaceSide = 1;

// While a drag is put back, the window's document is current, with the
// window hearing its steps, so that the drag's step rolls back in the right
// pool; and everything a drag's end draws goes to a surface that nobody
// shows when the view lent the window's port no device context (a closing
// window's view may be gone already). What was there before comes back at
// the end of the scope.
class DragWindowScope {
public:
    explicit DragWindowScope(WindowZuna* window)
        : _pool(window->GetPool() ? window->GetPool() : MemoryManager::Instance()->CurrentPoolOrNull()),
          _port(window->GetPort()), _listener(CurrentEditStepListener()),
          _surface(kClosingSurfaceSide, kClosingSurfaceSide, QImage::Format_ARGB32_Premultiplied),
          _context(&_surface) {
        _surface.fill(Qt::white);
        if (_port && !_port->GetHDC()) {
            _port->SetHDC(&_context);
            _lent = true;
        }
        SetCurrentEditStepListener(window);
    }
    ~DragWindowScope() {
        if (_lent) _port->SetHDC(nullptr);
        SetCurrentEditStepListener(_listener);
    }
    DragWindowScope(const DragWindowScope&) = delete;
    DragWindowScope& operator=(const DragWindowScope&) = delete;

private:
    CurrentPoolScope _pool;
    WinPort* _port;
    EditStepListener* _listener;
    QImage _surface;
    gdi::DeviceContext _context;
    bool _lent = false;
};

} // namespace

DragSession::DragSession(WindowZuna* window, std::unique_ptr<Dragger> dragger, const Selection& selection,
                         AfterDrag after)
    : _window(window), _dragger(std::move(dragger)), _selection(selection), _after(after) {}

DragSession::~DragSession() = default;

void DragSession::Begin(WindowZuna* window, std::unique_ptr<Dragger> dragger, const Selection& selection,
                        AfterDrag after) {
    if (_active) Release();
    _active = std::make_unique<DragSession>(window, std::move(dragger), selection, after);
}

bool DragSession::IsActiveIn(const WindowZuna* window) {
    return _active && _active->_window == window;
}

namespace {
// The caret's line, which the press showed over what the drag lifts out,
// leaves before the drag draws (the pixels the drag puts back hold no line),
// and comes back at its next blink.
void LiftCaretInDragSession(WindowZuna* window) {
    if (InsertionCaret* caret = window->GetCaret()) caret->Lift(window->GetPort());
}
} // namespace

void DragSession::PointerMoved(int32_t x, int32_t y) {
    LiftCaretInDragSession(_window);
    _dragger->PointerMoved(_window->GetPort(), _selection, x, y);
}

void DragSession::ArrowKey(int16_t key) {
    LiftCaretInDragSession(_window);
    _dragger->ArrowKey(_window->GetPort(), _selection, key);
}

void DragSession::Release() {
    if (!_active) return;
    // The session leaves the slot first: what the commit and the after-step
    // run may start or look for another drag.
    std::unique_ptr<DragSession> session = std::move(_active);
    WindowZuna* window = session->_window;
    const AfterDrag after = session->_after;
    const bool moved = session->_dragger->HasMoved();
    // The end of the drag repaints what it drew over.
    LiftCaretInDragSession(window);
    session->_dragger->Finish(window->GetPort(), session->_selection);
    session.reset();
    if (!moved) {
        ArrowSelection::SelectClickTarget(window->GetPort(), window);
        return;
    }
    ArrowSelection::ForgetClickTarget();
    if (after) after(window);
}

bool DragSession::Cancel(bool redraw) {
    if (!_active) return false;
    std::unique_ptr<DragSession> session = std::move(_active);
    WindowZuna* window = session->_window;
    DragWindowScope scope(window);
    LiftCaretInDragSession(window);
    session->_dragger->Cancel(window->GetPort());
    ArrowSelection::ForgetClickTarget();
    const bool ownStep = session->_dragger->LetGoOfStep();
    session.reset();
    NewMemoryPool* pool = window->GetPool();
    const bool tookEffect = ownStep && pool && pool->InStep() && !pool->StepPending();
    // The drag's step is taken back whole: what the drag moved is where it
    // was, and the step before it is still the one Undo and Redo act on.
    if (ownStep)
        window->RollBackStep(redraw);
    else if (redraw)
        window->Update();
    return tookEffect;
}

void DragSession::WindowClosing(WindowZuna* window) {
    if (!IsActiveIn(window)) return;
    // The store went first (the program's end): there is no step to roll back.
    if (!MemoryManager::_instance || !MemoryManager::_instance->CurrentPoolOrNull()) {
        _active.reset();
        return;
    }
    // Nothing else may have ended the drag first (the view had no focus to
    // lose): the cancel must hold on its own.
    Cancel(false);
}
