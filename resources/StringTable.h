#pragma once

#include <QString>

#include <vector>

// The program's string table: message texts and names by string id, UTF-8 in
// the source. String 128 is the application name, 129 the document template's
// description, 57344 the application title used as the caption of messages.
class StringTable {
public:
    struct Entry {
        int id;
        const char* text;
    };

    // The text of a string id; an empty string when the table holds none.
    static QString Load(int id);
    static bool Contains(int id);
    static const std::vector<Entry>& Entries();
};
