#pragma once

// Score objects for relation tests: each is allocated zero filled in the
// current pool under a class registered for its type, and constructed in
// place, which writes its virtual-table words and no field (through the
// restore constructor, for the classes that have one).
#include "model/marks/CompositeSymbol.h"
#include "model/notes/NoteOn.h"
#include "model/notes/TimeOn.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/staves/SimpleStaff.h"
#include "store/PersistentCreator.h"
#include "support/StoreFixture.h"

#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The class made for a class: itself, or for an abstract class (a music-font
// symbol, a staff, a staff entry, a time element) a concrete kind of it.
template <class T> struct MadeAs { using type = T; };
template <> struct MadeAs<FontSymbol> { using type = CompositeSymbol; };
template <> struct MadeAs<Staff> { using type = SimpleStaff; };
template <> struct MadeAs<MultiStaff> { using type = SimpleStaff; };
template <> struct MadeAs<TimeElement> { using type = TimeOn; };
template <> struct MadeAs<MarkUp> { using type = TimeOn; };
template <> struct MadeAs<SoundEvent> { using type = NoteOn; };

template <class T> T* New() {
    if constexpr (!std::is_same_v<typename MadeAs<T>::type, T>) {
        return New<typename MadeAs<T>::type>();
    } else {
        const char* name = typeid(T).name();
        if (_infoArray->IndexOf(name) == 0) StoreFixture::RegisterSized(name, sizeof(T));
        void* storage = MemoryManager::Allocate(sizeof(T), name);
        // A class with the persistent frame writes its virtual-table words through
        // its restore constructor; the pool's zeroed bytes stay as they are.
        if constexpr (std::is_constructible_v<T, RestoreTag>)
            return ::new (storage) T(kRestoreTag);
        else
            return ::new (storage) T;
    }
}

// The children of a parent in a relation, walked with the relation's cursor.
template <class Rel, class P> auto ChildrenOf(P* parent) {
    std::vector<decltype(Rel::Member::ObjectOf(nullptr))> children;
    for (auto* child : Children<Rel>(parent))
        children.push_back(child);
    return children;
}
