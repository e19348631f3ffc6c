/*
 * Tells the one replaceable hook, then the listeners in the order they joined, that a window is
 * closing; null and repeated listeners are not added.
 */
#include "display/WindowClosingHook.h"

#include <algorithm>
#include <vector>

namespace {
WindowClosingHook gHook = nullptr;

std::vector<WindowClosingHook>& ClosingListeners() {
    static std::vector<WindowClosingHook> listeners;
    return listeners;
}
} // namespace

void SetWindowClosingHook(WindowClosingHook hook) {
    gHook = hook;
}

void AddWindowClosingListener(WindowClosingHook listener) {
    std::vector<WindowClosingHook>& listeners = ClosingListeners();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void RunWindowClosingHook(WindowZuna* window) {
    if (gHook) gHook(window);
    // A listener must not add another from here, since growing the vector can invalidate this
    // loop.
    for (WindowClosingHook listener : ClosingListeners())
        listener(window);
}
