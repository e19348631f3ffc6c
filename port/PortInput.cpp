/*
 * Keeps one global pointer to the input, not owned here; a later Install replaces it, and null
 * uninstalls.
 */
#include "port/PortInput.h"
#include "platform/HookSlots.h"

namespace {
PortInput* gInstalled = nullptr;
[[maybe_unused]] const bool kSlotInPortInput =
    HookSlots::Register("PortInput", [] { return gInstalled != nullptr; });
} // namespace

PortInput* PortInput::Installed() {
    return gInstalled;
}

void PortInput::Install(PortInput* input) {
    gInstalled = input;
}
