#pragma once

class Document;

// The clef and key signature shown at every system start are made again
// after measures moved between systems. The shell owns that pass and
// installs it at start-up; without it nothing is re-created (the start
// symbols stay with the measures that carry them).
using SystemStartSymbolsRefresher = void (*)(Document* document);
void InstallSystemStartSymbolsRefresher(SystemStartSymbolsRefresher refresher);
void RefreshSystemStartSymbols(Document* document);
