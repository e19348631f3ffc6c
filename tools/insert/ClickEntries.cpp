/*
 * Keeps the table through which page clicks reach their operations, indexed by entry. An operation
 * works only after its slot is installed, and Reset returns the table to its start state.
 */
#include "tools/insert/ClickEntries.h"

namespace {
// Position is the only link to the Entry enum, so a new entry needs its name at the same index.
constexpr std::array<const char*, ClickEntries::EntryCount> kClickEntriesNames{
    "InsertNoteAtPoint",  "InsertRestAtPoint",  "InsertDotsAtPoint",  "InsertAccidentalAtPoint",
    "InsertClefAtPoint",  "InsertDynamic",      "InsertHairpin",      "InsertArticolazione",
    "InsertSimboloVario", "InsertTrillo",       "InsertMordente",     "InsertGruppetto",
    "InsertOrnamenti",    "InsertDiteggiatura", "InsertArpeggio",     "SlurClick",
    "InsertOttava",       "InsertTremolo",      "InsertPedale",       "InsertTilde",
    "InsertArcoGiu",      "InsertArcoSu",       "InsertSuonoAperto",  "InsertSuonoChiuso",
    "InsertPizzicato",    "InsertArmonico",     "InsertCirconflesso", "InsertRespiro",
    "InsertCorona",       "InsertBartokSup",    "InsertBartokInf",    "InsertText",
    "InsertLyricAtPoint", "LineToolClick",      "RectangleToolClick", "EllipseToolClick",
    "EraseAtPoint",       "SelectOrDragAtPoint"};
} // namespace

// The result tells only whether an operation was installed, not whether it changed the score. The
// entry must lie below EntryCount, as the index is not tested here.
bool ClickEntries::Run(Entry entry, const ClickArguments& arguments) {
    Operation operation = _operations[entry];
    if (!operation) return false;
    operation(arguments);
    return true;
}

const char* ClickEntries::Name(Entry entry) {
    return entry < EntryCount ? kClickEntriesNames[entry] : "";
}

void ClickEntries::Reset() {
    _operations.fill(nullptr);
    _clearPointerHighlight = nullptr;
    _dropLineToolPoint = nullptr;
}
