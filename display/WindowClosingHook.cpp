#include "display/WindowClosingHook.h"

namespace {
WindowClosingHook gHook = nullptr;
} // namespace

void SetWindowClosingHook(WindowClosingHook hook) {
    gHook = hook;
}

void RunWindowClosingHook(WindowZuna* window) {
    if (gHook) gHook(window);
}
