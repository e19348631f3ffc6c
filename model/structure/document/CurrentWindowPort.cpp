#include "model/structure/document/CurrentWindowPort.h"

#include "platform/AssertFailed.h"

namespace {
CurrentWindowPort::Source gSource = nullptr;
}

void CurrentWindowPort::Install(Source source) {
    gSource = source;
}

GraphicPort* CurrentWindowPort::Get() {
    Check(gSource != nullptr, "WindowZuna::instance", "CurrentWindowPort", __LINE__);
    GraphicPort* port = gSource();
    Check(port != nullptr, "WindowZuna::instance", "CurrentWindowPort", __LINE__);
    return port;
}
