#pragma once

#include "display/Window.h"

// The window kind of a dialog facade: a facade derives from DialogWindow first
// and from its dialog second, so that the command code holds one object that is
// both a window of the program and the dialog, and reads the dialog's results
// through the facade's getters. It adds nothing but the kind.
class DialogWindow : public Window {
public:
    ~DialogWindow() override = default;
};
