#pragma once

#include "model/structure/iterators/TypedCursor.h"

// Finds the parent that a relation does not record, by walking two levels: the
// children of `owner` in relation Outer, and the children of each of them in
// relation Inner. Returns the first child of `owner` whose children include
// `object` (compared by identity), null when none does. Outer and Inner are
// score relation classes (Owner, Member).
template <class Outer, class Inner, class P, class C>
auto FindHolder(P* owner, C* object) -> decltype(Outer::Member::ObjectOf(nullptr)) {
    for (auto* holder : Children<Outer>(owner))
        for (auto* child : Children<Inner>(holder))
            if (child == object) return holder;
    return nullptr;
}
