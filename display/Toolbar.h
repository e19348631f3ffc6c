#pragma once

#include "display/Window.h"

// The window kind of the main toolbar as the drawing and editing code sees it:
// the toolbar facade is a Toolbar and the framework's toolbar, one object. It
// adds nothing but the kind.
class Toolbar : public Window {
public:
    ~Toolbar() override = default;
};
