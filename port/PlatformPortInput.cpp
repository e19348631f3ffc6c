/*
 * Answers the port's polling from InputState, going through one helper that brings screen and
 * events up to date before each answer.
 */
#include "port/PlatformPortInput.h"

#include "platform/ViewDeviceWindow.h"
#include "platform/ui/InputState.h"

using namespace ui;

namespace {
InputState& CurrentStateInPlatformPortInput() {
    ViewDeviceWindow::FlushAll();
    InputState::Pump();
    return InputState::Instance();
}
} // namespace

bool PlatformPortInput::PrimaryButtonDown() const {
    return CurrentStateInPlatformPortInput().IsMouseButtonDown(_swapped ? Qt::RightButton : Qt::LeftButton);
}

bool PlatformPortInput::KeyDown(Key key) const {
    InputState& state = CurrentStateInPlatformPortInput();
    switch (key) {
    case Key::Left:
        return state.IsKeyDown(Qt::Key_Left);
    case Key::Right:
        return state.IsKeyDown(Qt::Key_Right);
    case Key::Up:
        return state.IsKeyDown(Qt::Key_Up);
    case Key::Down:
        return state.IsKeyDown(Qt::Key_Down);
    case Key::Shift:
        // Either source is enough: the modifier state or the Shift key itself.
        return state.IsShiftDown() || state.IsKeyDown(Qt::Key_Shift);
    }
    return false;
}

PlatformPortInput& PlatformPortInput::Install() {
    // Built on the first call and kept until the program exits, so the installed pointer stays
    // valid; a repeated call reinstalls the same object with its swapped setting intact.
    static PlatformPortInput input;
    PortInput::Install(&input);
    return input;
}
