#pragma once

#include "port/PortInput.h"

// The mouse and key state of the application (InputState) as the drawing
// port's polling loops read it. Each question first shows what the open view
// contexts have drawn and lets waiting events in, so that a loop polling the
// button sees it released and its drawing on the screen. The primary button
// is the left one, or the right one when the buttons are swapped.
class PlatformPortInput : public PortInput {
public:
    bool PrimaryButtonDown() const override;
    bool KeyDown(Key key) const override;

    void SetButtonsSwapped(bool swapped) { _swapped = swapped; }
    bool ButtonsSwapped() const { return _swapped; }

    // The one instance, installed as the port's input; returns it.
    static PlatformPortInput& Install();

private:
    bool _swapped = false;
};
