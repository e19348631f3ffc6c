#pragma once

#include "platform/AssertFailed.h"
#include "store/PointerHooks.h"

// The untyped core of the double aggregation, used between pool objects: the
// owner part holds the LAST child, each child's link part holds next, prev and
// source (the owner part); next and prev form a ring both ways, so removal and
// the predecessor cost no walk. Every field write passes the double-aggregation
// hooks, which reach the undo barrier.
class DoubleAggregationExp {
public:
#pragma pack(push, 2)
    struct Head;
    struct Link {
        Link* next;
        Link* prev;
        Head* source;
    };
    struct Head {
        Link* last;
    };
#pragma pack(pop)

    // Inline: the walks of a score ask every symbol for its owner.
    static Head* Par(Link* t) {
        Check(t != nullptr, "b", "DoubleAggregationExp", 169);
        return t->source;
    }
    static void AddLast(Head* s, Link* b);
    // after null: t becomes the first child.
    static void InsertAfter(Head* s, Link* t, Link* after);
    static void Remove(Link* t);

    static void CheckParent(const Head* s);
    static void CheckChild(const Link* t);
};
