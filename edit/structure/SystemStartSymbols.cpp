/*
 * Keeps one process-wide refresher pointer and forwards each refresh request to it; while none is
 * installed, the request returns without touching the document.
 */
#include "edit/structure/SystemStartSymbols.h"
#include "platform/HookSlots.h"

namespace {
SystemStartSymbolsRefresher gRefresher = nullptr;
[[maybe_unused]] const bool kSlotInSystemStartSymbols =
    HookSlots::Register("SystemStartSymbols refresher", [] { return gRefresher != nullptr; });
} // namespace

void InstallSystemStartSymbolsRefresher(SystemStartSymbolsRefresher refresher) {
    gRefresher = refresher;
}

void RefreshSystemStartSymbols(Document* document) {
    if (gRefresher) gRefresher(document);
}
