#pragma once

#include "store/PointerHooks.h"

// The untyped core of the single collection, used between pool objects: the
// owner part holds the LAST member, each member's link part holds only next;
// the next links form a ring. A member does not know its owner, so removal
// takes the owner and makes sure the member is one of its members. Every field
// write passes the collection-link hook, which reaches the undo barrier.
class SingleCollectionExp {
public:
#pragma pack(push, 2)
    struct Link {
        Link* next;
    };
    struct Head {
        Link* last;
    };
#pragma pack(pop)

    static void AddLast(Head* s, Link* b);
    static Link* Next(Link* b);
    // A member alone in its ring is its own predecessor; an unlinked member has none (null).
    static Link* Predecessor(Link* b);
    static void Remove(Head* s, Link* t);

    static void CheckParent(const Head* s);
};
