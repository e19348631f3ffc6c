#pragma once

// Presses that the tests send to a widget synchronously: the press returns
// before the test can send its release. A press of the arrow that takes no
// object starts the rubber band, which polls the button until it is let go;
// while a press is sent here that poll finds the button up, so that the
// press ends at once instead of waiting for a release that cannot come. A
// drag's press that ends so missed what it was to drag, and says so.
#include "port/PortInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

// Installed while a press is sent: the button reads as up, and a read is
// noted (only a loop that waits for the release reads it); keys read as the
// input installed before says.
class ShellPressGuard : public PortInput {
public:
    ShellPressGuard() : _held(PortInput::Installed()) { PortInput::Install(this); }
    ~ShellPressGuard() override { PortInput::Install(_held); }
    ShellPressGuard(const ShellPressGuard&) = delete;
    ShellPressGuard& operator=(const ShellPressGuard&) = delete;

    bool PrimaryButtonDown() const override {
        _waited = true;
        return false;
    }
    bool KeyDown(Key key) const override { return _held && _held->KeyDown(key); }
    // Whether the press waited for its release.
    bool Waited() const { return _waited; }

private:
    PortInput* _held;
    mutable bool _waited = false;
};

// A mouse event of the left button sent to the widget at the pixel.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The press of the left button at the pixel, as a click's; one that waits
// for its release (the arrow's rubber band on empty paper) finds it let go.
// True when it waited.
inline bool SendPress(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ShellPressGuard guard;
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    return guard.Waited();
}

// The press that starts a drag of `what` at the pixel. A press that takes
// nothing to drag (it waited for its release) is released and fails, naming
// what it missed.
inline ::testing::AssertionResult PressToDrag(QWidget* widget, QPointF at, const std::string& what) {
    if (!SendPress(widget, at)) return ::testing::AssertionSuccess();
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    return ::testing::AssertionFailure() << "the press at pixel (" << at.x() << ", " << at.y() << ") missed "
                                         << what << ": it took nothing to drag and waited for its release";
}

// A drag of `what` as the user makes it: the press at the pixel, a move in
// `steps` steps by `by`, and the release; a press that misses fails at once.
inline ::testing::AssertionResult DragBy(QWidget* widget, QPoint at, QPoint by, const std::string& what,
                                         int steps = 4) {
    ::testing::AssertionResult pressed = PressToDrag(widget, QPointF(at), what);
    if (!pressed) return pressed;
    for (int i = 1; i <= steps; ++i)
        SendMouse(widget, QEvent::MouseMove, QPointF(at + by * i / steps), Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, QPointF(at + by), Qt::NoButton);
    return ::testing::AssertionSuccess();
}
