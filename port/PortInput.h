#pragma once

// The mouse and keyboard state that the port's polling loops read (drags and
// the rubber band). The window layer installs the one it keeps; with none
// installed no button or key is ever down.
class PortInput {
public:
    enum class Key { Left, Right, Up, Down, Shift };

    virtual ~PortInput() = default;
    // The primary button, with the user's swapped-buttons setting applied.
    virtual bool PrimaryButtonDown() const = 0;
    virtual bool KeyDown(Key key) const = 0;

    static PortInput* Installed();
    static void Install(PortInput* input);
};
