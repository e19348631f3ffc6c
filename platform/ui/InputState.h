#pragma once

#include <QObject>
#include <QPoint>

#include <set>

namespace ui {

// The state of the mouse buttons and keys as polling loops read it (a drag
// follows the mouse while the primary button is held; arrow keys move handles
// while they are down). It is kept from the input events the application
// receives; a polling loop must let events in (Pump) to see changes. Tests
// and scripted runs can set the state directly.
class InputState : public QObject {
    Q_OBJECT
public:
    static InputState& Instance();

    bool IsKeyDown(int key) const { return _keys.count(key) != 0; }
    bool IsMouseButtonDown(Qt::MouseButton button = Qt::LeftButton) const { return _buttons & button; }
    Qt::KeyboardModifiers Modifiers() const { return _modifiers; }
    bool IsShiftDown() const { return _modifiers & Qt::ShiftModifier; }
    // The pointer in global (screen) coordinates.
    QPoint CursorPosition() const;

    void SetKeyDown(int key, bool down);
    void SetMouseButtons(Qt::MouseButtons buttons) { _buttons = buttons; }
    void SetModifiers(Qt::KeyboardModifiers modifiers) { _modifiers = modifiers; }
    // Forgets every key and button (the application lost the input focus).
    void Reset();

    // Handles the events that wait, so that the state is current.
    static void Pump();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputState();

    std::set<int> _keys;
    Qt::MouseButtons _buttons;
    Qt::KeyboardModifiers _modifiers;
};

} // namespace ui
