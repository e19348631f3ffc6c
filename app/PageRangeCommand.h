#pragma once

#include "model/structure/coordinates/SystemCrd.h"

#include <cstdint>
#include <functional>

class CZunaWinView;

// The shape of every command that runs one editing operation over the page a
// score window shows: in the view's device-context bracket, with the wait
// cursor and the caret hidden where the command asks, it builds the range
// from the page's first system to its last, opens an edit step where the
// command asks (so the command is one undoable step), runs the operation with
// the range and the voice of the voice list, closes the step and updates the
// window. A page without systems gives a range whose systems are null.
class PageRangeCommand {
public:
    enum Step : unsigned {
        kWaitCursor = 1u << 0,
        kHideCaret = 1u << 1,
        kEditStep = 1u << 2,
        kUpdate = 1u << 3, // after the edit step closes
        // The marked area stays marked after the update, so that the next
        // command can work on the same objects.
        kKeepMarkedArea = 1u << 4,
    };

    struct Range {
        CZunaWinView* window;
        SystemCrd from;
        SystemCrd to;
        int16_t voice;
    };
    using Operation = std::function<void(const Range&)>;

    // The range of the window's current page.
    static Range PageRange(CZunaWinView& window);
    // Runs the operation on the current score window; nothing without one.
    static void Run(unsigned steps, const Operation& operation);
};
