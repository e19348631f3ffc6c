/*
 * Keeps a live record of held keys, mouse buttons and modifiers by watching events on their way
 * through the application. The one instance notes what it needs from an event and lets it continue
 * to its receiver. The record changes only as events are delivered or a setter is called, so a
 * loop that polls it without Pump would see the same answer for ever.
 */
#include "platform/ui/InputState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

InputState& InputState::Instance() {
    static InputState* state = new InputState(); // lives as long as the process
    return *state;
}

InputState::InputState() {
    // The filter is installed once, here, so the application object must exist before the first
    // call of Instance().
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

QPoint InputState::CursorPosition() const {
    return QCursor::pos();
}

void InputState::SetKeyDown(int key, bool down) {
    if (down)
        _keys.insert(key);
    else
        _keys.erase(key);
}

void InputState::Reset() {
    _keys.clear();
    _buttons = Qt::NoButton;
    _modifiers = Qt::NoModifier;
}

void InputState::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool InputState::eventFilter(QObject* watched, QEvent* event) {
    // A key or mouse event reaches the filter once per widget it propagates to;
    // recording it again changes nothing.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) SetKeyDown(key->key(), event->type() == QEvent::KeyPress);
        _modifiers = key->modifiers();
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        _buttons = mouse->buttons();
        _modifiers = mouse->modifiers();
        break;
    }
    // Releases that happen while another application has the focus never arrive here; without the
    // reset those keys would stay down.
    case QEvent::ApplicationDeactivate:
        Reset();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
