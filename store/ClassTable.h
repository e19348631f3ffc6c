#pragma once

#include "platform/AssertFailed.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ClassRegistration;

// The table of persistent classes. A class's id is its 1-based place in the
// table, the order of registration; the id is what every chunk header in a
// memory pool carries.
class ClassTable {
public:
    explicit ClassTable(int16_t capacity);

    void Add(ClassRegistration* record);
    // The id of the first record with the name, 0 when none.
    int16_t IndexOf(const char* name) const;
    // The record of an id, null when the id is not yet used.
    // Inline: every object read, checked or allocated looks up its record.
    ClassRegistration* RecordAt(int id) const {
        if (id >= _capacity) AssertFailed("0", "Persistency", 40);
        if (id < 1 || id >= _next) return nullptr;
        return _records[id - 1];
    }

    int16_t Capacity() const { return _capacity; }
    int16_t Next() const { return _next; }

private:
    int16_t _capacity;
    int16_t _next = 1;
    std::vector<ClassRegistration*> _records;
    // Looked up by a class name as it stands, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int16_t, NameHash, std::equal_to<>> _firstIdOfName;
    // Every allocation asks for the id of its class under the class's own name
    // text; the ids of such texts are kept by the text's address, so that the
    // common question needs no hashing of the name. Only a record's own name
    // text is kept: its contents are the record's name for as long as the
    // record is registered.
    struct KnownName {
        const char* name = nullptr;
        int16_t id = 0;
    };
    static constexpr std::size_t kKnownNameSlots = 256;
    mutable std::array<KnownName, kKnownNameSlots> _knownNames{};
};

// The program's class table (null until CreateClassTable).
extern ClassTable* _infoArray;

void CreateClassTable(int16_t capacity);
void RegisterClass(ClassRegistration* record);
