#pragma once

#include <cstdint>

// Small program-wide routines: the wait cursor that long commands show, the
// default colours, and the empty hooks that display and dialog code call.

// Shows the busy cursor; calls nest. The argument is unused (callers pass 0).
void WaitCursorOn(int unused = 0);
// Ends one level; a call without a matching WaitCursorOn leaves the level at 0.
void WaitCursorOff();
int WaitCursorLevel();
// The shell's cursor switch, called with true when the first level opens and
// with false when the last one closes. Without a hook only the level is kept.
using WaitCursorHook = void (*)(bool busy);
void SetWaitCursorHook(WaitCursorHook hook);

// A colour as a 32-bit value: red in the low byte, then green, then blue.
constexpr uint32_t ColorValue(uint8_t red, uint8_t green, uint8_t blue) {
    return red | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}

// Program-wide colours, passed by address to the drawing port: ink, paper (and
// erasing by drawing over), objects drawn grey, and the page-margin frame.
extern uint32_t BlackColor;
extern uint32_t WhiteColor;
extern uint32_t GreyColor;
extern uint32_t RedColor;

// Hooks that have no effect in this program; their callers keep calling them.
void ItemStateStub(int group, int item, int flag);
void NoOpDrawHook(int value);
