/*
 * Hands out class ids in registration order and finds them again by name, trying a small cache
 * keyed by text address before the hash map.
 */
#include "store/ClassTable.h"

#include "platform/AssertFailed.h"
#include "store/ClassRegistration.h"

#include <cstdint>

ClassTable* _infoArray = nullptr;

ClassTable::ClassTable(int16_t capacity) : _capacity(capacity), _records(capacity, nullptr) {}

void ClassTable::Add(ClassRegistration* record) {
    Check(_next - 1 < _capacity, "next - 1 < size", "Persistency", 24);
    // Ids start at 1, so id 1 lands in slot 0.
    _records[_next - 1] = record;
    // emplace leaves an existing entry alone, so a repeated name keeps its first id.
    _firstIdOfName.emplace(record->Name(), _next);
    ++_next;
}

int16_t ClassTable::IndexOf(const char* name) const {
    if (!name) return 0;
    const auto address = reinterpret_cast<std::uintptr_t>(name);
    KnownName& known = _knownNames[(address ^ (address >> 9)) % kKnownNameSlots];
    if (known.name == name) return known.id;
    auto found = _firstIdOfName.find(std::string_view(name));
    if (found == _firstIdOfName.end()) return 0;
    if (_records[found->second - 1]->Name() == name) known = {name, found->second};
    return found->second;
}

void CreateClassTable(int16_t capacity) {
    delete _infoArray;
    _infoArray = new ClassTable(capacity);
}

void RegisterClass(ClassRegistration* record) {
    Check(record != nullptr, "p", "NewMemoryPool", 1042);
    // The table must already exist: CreateClassTable comes first.
    _infoArray->Add(record);
}
