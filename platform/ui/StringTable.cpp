/*
 * Keeps one process-wide list of id and text pairs, created on first use. Register swaps in a
 * whole new list, and lookups scan from the front, so the first entry wins when an id occurs
 * twice.
 */
#include "platform/ui/StringTable.h"

namespace ui {

namespace {
std::vector<StringTable::Entry>& TableInStringTable() {
    static std::vector<StringTable::Entry> entries;
    return entries;
}
} // namespace

void StringTable::Register(std::vector<Entry> entries) {
    TableInStringTable() = std::move(entries);
}

const std::vector<StringTable::Entry>& StringTable::Entries() {
    return TableInStringTable();
}

QString StringTable::Load(int id) {
    for (const Entry& entry : Entries())
        if (entry.id == id) return QString::fromUtf8(entry.text);
    return {};
}

bool StringTable::Contains(int id) {
    for (const Entry& entry : Entries())
        if (entry.id == id) return true;
    return false;
}

} // namespace ui
