#pragma once

#include "store/PointerHooks.h"

// The untyped core of the single ring: a head holds the LAST element, the
// elements' next links form a ring. Rings join transient objects (control
// points, draggers, list elements, path elements, score windows); the hook
// given is the ring-link hook, or the window-ring hook for the score windows.
class SingleRingExp {
public:
#pragma pack(push, 2)
    struct Link {
        Link* next;
    };
    struct Head {
        Link* last;
    };
#pragma pack(pop)

    static void AddLast(Head* head, Link* t, PointerHook hook);
    // after null: t becomes the first element.
    static void InsertAfter(Head* head, Link* t, Link* after, PointerHook hook);
    static void Remove(Head* head, Link* t, PointerHook hook);
    static Link* Predecessor(Link* t, PointerHook hook);
};
