/*
 * Holds one replaceable function pointer: the latest installation wins, and a reset request does
 * nothing while the pointer is null.
 */
#include "model/structure/document/SoundOutputReset.h"
#include "platform/HookSlots.h"

namespace {
SoundOutputReset gReset = nullptr;
[[maybe_unused]] const bool kSlotInSoundOutputReset =
    HookSlots::Register("SoundOutputReset", [] { return gReset != nullptr; });
} // namespace

void InstallSoundOutputReset(SoundOutputReset reset) {
    gReset = reset;
}

void ResetSoundOutputIfActive() {
    if (gReset) gReset();
}
