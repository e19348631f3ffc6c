#pragma once

#include "store/PointerHooks.h"
#include "store/SingleRingExp.h"

// The untyped core of the single collection, used between pool objects: the
// owner part holds the LAST member, each member's link part holds only next;
// the next links form a ring. A member does not know its owner, so removal
// takes the owner and makes sure the member is one of its members. Every field
// write passes the collection-link hook, which reaches the undo barrier.
class SingleCollectionExp {
public:
    // The link and owner parts have the shape of a ring's element and head.
    using Link = SingleRingExp::Link;
    using Head = SingleRingExp::Head;

    static void AddLast(Head* s, Link* b);
    static Link* Next(Link* b);
    // A member alone in its ring is its own predecessor; an unlinked member has none (null).
    static Link* Predecessor(Link* b);
    static void Remove(Head* s, Link* t);

    static void CheckParent(const Head* s);
};
