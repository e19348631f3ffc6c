#include "store/ClassTable.h"

#include "platform/AssertFailed.h"
#include "store/ClassRegistration.h"

ClassTable* _infoArray = nullptr;

ClassTable::ClassTable(int16_t capacity) : _capacity(capacity), _records(capacity, nullptr) {}

void ClassTable::Add(ClassRegistration* record) {
    Check(_next - 1 < _capacity, "next - 1 < size", "Persistency", 24);
    _records[_next - 1] = record;
    _firstIdOfName.emplace(record->Name(), _next);
    ++_next;
}

int16_t ClassTable::IndexOf(const char* name) const {
    if (!name) return 0;
    auto found = _firstIdOfName.find(std::string_view(name));
    return found == _firstIdOfName.end() ? 0 : found->second;
}

void CreateClassTable(int16_t capacity) {
    delete _infoArray;
    _infoArray = new ClassTable(capacity);
}

void RegisterClass(ClassRegistration* record) {
    Check(record != nullptr, "p", "NewMemoryPool", 1042);
    _infoArray->Add(record);
}
