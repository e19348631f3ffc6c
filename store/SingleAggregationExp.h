#pragma once

#include "platform/AssertFailed.h"
#include "store/PointerHooks.h"

// The untyped core of the single aggregation: the owner part holds the LAST
// child, each child's link part holds next and source (the owner part); the
// next links form a ring. The same code serves two families that differ only
// in their hooks and check lines: links between pool objects, whose writes
// pass the undo barrier, and links between transient objects, whose pointers
// are checked for null before they are followed.
class SingleAggregationExp {
public:
#pragma pack(push, 2)
    struct Head;
    struct Link {
        Link* next;
        Head* source;
    };
    struct Head {
        Link* last;
    };
#pragma pack(pop)

    struct Family {
        PointerHook next, source, cursor;
        int parLine, addLastLine, insertAfterLine, predecessorLine, ringLine, removeLine, removeOwnerLine,
            removePredecessorLine, setParentLine, setChildLine;
    };
    static const Family kPool;
    static const Family kTransient;

    // Inline: the walks of a score ask every symbol for its owner.
    static Head* Par(Link* t, const Family& family) {
        Check(t != nullptr, "b", "SingleAggregationExp", family.parLine);
        return t->source;
    }
    static void AddLast(Head* s, Link* b, const Family& family);
    // after null: t becomes the first child.
    static void InsertAfter(Head* s, Link* t, Link* after, const Family& family);
    // A child alone in its ring is its own predecessor.
    static Link* Predecessor(Link* t, const Family& family);
    static void Remove(Link* t, const Family& family);
    // The same when the caller knows t's predecessor (pred->next is t): no
    // walk of the ring; the links written are the same.
    static void RemoveAfter(Link* t, Link* pred, const Family& family);

    // The checks of the cursor cores: a walk starts on an owner, and a cursor
    // is placed on a linked child only.
    static void CheckParent(const Head* s, const Family& family);
    static void CheckChild(const Link* t, const Family& family);
};
