/*
 * Hands out the drawing port by asking the installed source on each call; no port is kept between
 * calls.
 */
#include "model/structure/document/CurrentWindowPort.h"
#include "platform/HookSlots.h"

#include "platform/AssertFailed.h"

namespace {
CurrentWindowPort::Source gSource = nullptr;
// Exists for its initializer, which registers a test that reads gSource when called, not at
// registration.
[[maybe_unused]] const bool kSlotInCurrentWindowPort =
    HookSlots::Register("CurrentWindowPort", [] { return gSource != nullptr; });
} // namespace

void CurrentWindowPort::Install(Source source) {
    gSource = source;
}

GraphicPort* CurrentWindowPort::Get() {
    // Has to come before the call through gSource below.
    Check(gSource != nullptr, "WindowZuna::instance", "CurrentWindowPort", __LINE__);
    GraphicPort* port = gSource();
    Check(port != nullptr, "WindowZuna::instance", "CurrentWindowPort", __LINE__);
    return port;
}
