#pragma once

#include "store/PointerHooks.h"
#include "store/RingEdits.h"
#include "store/Unaligned.h"

// The ring moves that the single ring, the single aggregation and the single
// collection share. A head holds its LAST element; the elements' next links
// form a ring, so the first element is last->next. Every field write is first
// announced to the hook, and every pointer is checked by the hook before the
// next link of what it points to is read.
template <class Link, class Head> class RingLinks {
public:
    // The field is a link member of a packed record: written through its bytes.
    static void Write(PointerHook hook, void* field, Link* value) {
        PointerHooks::WillWrite(hook, field);
        RingEdits::Note();
        StoreUnaligned(field, value);
    }
    static Link* Follow(PointerHook hook, Link* element) {
        PointerHooks::CheckPointer(hook, element);
        return element->next;
    }

    // t becomes the last element.
    static void Append(PointerHook hook, Head* head, Link* t) {
        Link* last = head->last;
        if (!last) {
            Write(hook, &t->next, t);
        } else {
            Link* first = Follow(hook, last);
            Write(hook, &t->next, first);
            Write(hook, &last->next, t);
        }
        Write(hook, &head->last, t);
    }

    // t goes right after `after`, or becomes the first element when `after` is null.
    static void InsertAfter(PointerHook hook, Head* head, Link* t, Link* after) {
        if (!after) {
            if (!head->last) return Append(hook, head, t);
            Link* last = head->last;
            Write(hook, &t->next, Follow(hook, last));
            Write(hook, &last->next, t);
            return;
        }
        Write(hook, &t->next, Follow(hook, after));
        Write(hook, &after->next, t);
        if (after == head->last) Write(hook, &head->last, t);
    }

    // Walks the ring from t to the element whose next is t. A ring of one
    // answers t itself; a ring broken by a null link answers null.
    static Link* Walk(PointerHook hook, Link* t) {
        Link* x = Follow(hook, t);
        while (x && x != t) {
            if (Follow(hook, x) == t) return x;
            x = x->next;
        }
        return x;
    }

    // Closes the ring of head over t, whose predecessor is pred; t keeps its
    // next link, which the caller clears last.
    static void Bypass(PointerHook hook, Head* head, Link* t, Link* pred) {
        if (t->next == t)
            Write(hook, &head->last, nullptr);
        else if (head->last == t)
            Write(hook, &head->last, pred);
        Write(hook, &pred->next, t->next);
    }
};
