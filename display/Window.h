#pragma once

// The root of the program's windows in the drawing layer: only its destructor
// is virtual, so that a window is destroyed through any of its bases.
class Window {
public:
    virtual ~Window() = default;
};

// A window that shows a document; it adds nothing but its destructor.
class DocumentWindow : public Window {
public:
    ~DocumentWindow() override = default;
};
