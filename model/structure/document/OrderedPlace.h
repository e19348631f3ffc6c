#pragma once

#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/RelationRoles.h"

#include <cstdint>

// Where a new child goes among the children of a parent that are kept
// ordered by a key: before the first child whose key is strictly greater, so
// after every child with an equal key. `append` is true when no child has a
// greater key; otherwise the child goes right after `after`, or first when
// `after` is null.
template <class Child> struct OrderedPlace {
    bool append;
    Child* after;
};

// Walks the children of `parent` in relation Rel (a score relation class) from
// the first, computing each child's key afresh with keyOf(child), and returns
// the place of a child with key `key`. A child equal to `skip` (the child
// itself when it is linked already) is left out of the walk. The walk only
// reads the links: a key is a position, worked out without linking anything.
template <class Rel, class KeyOf>
OrderedPlace<typename RelationWalk<Rel>::Child>
FindOrderedPlace(typename RelationWalk<Rel>::Parent* parent, int32_t key, KeyOf keyOf,
                 typename RelationWalk<Rel>::Child* skip = nullptr) {
    using Child = typename RelationWalk<Rel>::Child;
    Child* previous = nullptr;
    for (Child* child : LinkedChildrenOf<Rel>(parent)) {
        if (child == skip) continue;
        if (keyOf(child) > key) return {false, previous};
        previous = child;
    }
    return {true, previous};
}
