/*
 * Forwards ink requests through one replaceable function pointer.
 */
#include "model/notes/SystemInkQuery.h"

#include "platform/HookSlots.h"

namespace {
SystemInkQuery::Gather gGatherInSystemInkQuery = nullptr;
// The lambda reads the pointer when called, so registering before Install is fine.
[[maybe_unused]] const bool kSlotInSystemInkQuery =
    HookSlots::Register("SystemInkQuery", [] { return gGatherInSystemInkQuery != nullptr; });
} // namespace

void SystemInkQuery::Install(Gather gather) {
    gGatherInSystemInkQuery = gather;
}

void SystemInkQuery::Ink(GraphicPort* port, System* system, Page* page, std::vector<Rect>& ink) {
    // With any of these null, `ink` keeps its contents.
    if (gGatherInSystemInkQuery && port && system && page) gGatherInSystemInkQuery(port, system, page, ink);
}
