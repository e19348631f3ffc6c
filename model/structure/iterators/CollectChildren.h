#pragma once

#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"

#include <type_traits>
#include <vector>

// The children of a parent in a relation, collected before a walk that
// unlinks, moves or destroys them. The collecting itself only reads the links.
template <class Rel, class Owner> auto CollectChildren(Owner* owner) {
    std::vector<std::remove_pointer_t<decltype(Children<Rel>(owner).Next())>*> list;
    for (auto* child : LinkedChildrenOf<Rel>(owner))
        list.push_back(child);
    return list;
}
