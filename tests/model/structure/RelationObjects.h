#pragma once

// Score objects for relation tests: each is allocated zero filled in the
// current pool under a class registered for its type, and constructed in
// place, which writes its virtual-table words and no field.
#include "store/PersistentCreator.h"
#include "support/StoreFixture.h"

#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

// A class without a default constructor (a music-font symbol) is made by its
// restore constructor, which writes the virtual-table words over the zeroed record.
template <class T> T* New() {
    const char* name = typeid(T).name();
    if (_infoArray->IndexOf(name) == 0) StoreFixture::RegisterSized(name, sizeof(T));
    void* record = MemoryManager::Allocate(sizeof(T), name);
    if constexpr (std::is_default_constructible_v<T>)
        return new (record) T;
    else
        return ::new (record) T(kRestoreTag);
}

// The children of a parent in a relation, walked with the relation's cursor.
template <class Rel, class P> auto ChildrenOf(P* parent) {
    typename Rel::Cursor cursor(Rel::Owner::PartOf(parent));
    std::vector<decltype(Rel::Member::ObjectOf(nullptr))> children;
    while (auto* part = cursor.Next())
        children.push_back(Rel::Member::ObjectOf(part));
    return children;
}
