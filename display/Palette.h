#pragma once

#include "display/Window.h"

// The window kind of a floating palette as the drawing and editing code sees
// it: a palette facade is a Palette first and the framework's palette second,
// so one object is both. It adds nothing but the kind.
class Palette : public Window {
public:
    ~Palette() override = default;
};
