#pragma once

#include <cstdint>

class WindowZuna;

// What the score window can select and deselect: a flag, false after
// construction. Kinds that show their state on the page redraw themselves when
// it changes; this base only stores it.
class SelectableObj {
public:
    SelectableObj() = default;
    SelectableObj(const SelectableObj&) = delete;
    SelectableObj& operator=(const SelectableObj&) = delete;
    virtual ~SelectableObj();

    // Stores the flag; the window is for the kinds that redraw themselves.
    virtual void SetSelected(bool flag, WindowZuna* window);
    virtual bool IsSelected() const;

private:
    uint8_t _selected = 0;
};
