/*
 * Counts nested requests for the busy cursor and calls the shell's hook just when the count leaves
 * zero or comes back to it; four colour values and two empty hooks stand beside it.
 */
#include "store/Globals.h"
#include "platform/HookSlots.h"

uint32_t BlackColor = ColorValue(0, 0, 0);
uint32_t WhiteColor = ColorValue(255, 255, 255);
uint32_t GreyColor = ColorValue(120, 120, 120);
uint32_t RedColor = ColorValue(255, 0, 0);

namespace {
int gWaitCursorLevel;
WaitCursorHook gWaitCursorHook;
[[maybe_unused]] const bool kSlotInGlobals =
    HookSlots::Register("wait cursor", [] { return gWaitCursorHook != nullptr; });
} // namespace

void WaitCursorOn(int) {
    if (gWaitCursorLevel++ == 0 && gWaitCursorHook) gWaitCursorHook(true);
}

void WaitCursorOff() {
    if (gWaitCursorLevel == 0) return;
    if (--gWaitCursorLevel == 0 && gWaitCursorHook) gWaitCursorHook(false);
}

int WaitCursorLevel() {
    return gWaitCursorLevel;
}

// The current level is not replayed: a hook set at level 1 first hears the closing false.
void SetWaitCursorHook(WaitCursorHook hook) {
    gWaitCursorHook = hook;
}

void ItemStateStub(int, int, int) {}

void NoOpDrawHook(int) {}
