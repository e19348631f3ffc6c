#pragma once

#include <QString>

#include <vector>

namespace ui {

// The program's string table: message texts and names by string id, UTF-8 in
// the source. The resources register the table at start-up; until then every
// id is missing.
class StringTable {
public:
    // The id the framework itself loads: the application title, the caption of
    // messages.
    static constexpr int kMessageCaption = 57344;

    struct Entry {
        int id;
        const char* text; // lives as long as the program
    };

    // Replaces the whole table.
    static void Register(std::vector<Entry> entries);
    // The text of a string id; an empty string when the table holds none.
    static QString Load(int id);
    static bool Contains(int id);
    static const std::vector<Entry>& Entries();
};

} // namespace ui
