#include "port/PortInput.h"

namespace {
PortInput* gInstalled = nullptr;
}

PortInput* PortInput::Installed() {
    return gInstalled;
}

void PortInput::Install(PortInput* input) {
    gInstalled = input;
}
