#include "edit/structure/SystemStartSymbols.h"

namespace {
SystemStartSymbolsRefresher gRefresher = nullptr;
} // namespace

void InstallSystemStartSymbolsRefresher(SystemStartSymbolsRefresher refresher) {
    gRefresher = refresher;
}

void RefreshSystemStartSymbols(Document* document) {
    if (gRefresher) gRefresher(document);
}
