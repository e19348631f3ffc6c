#pragma once

#include "store/SingleRingExp.h"

#include <type_traits>

// The single ring of pointer-control kind k: the element part Elem<k> (one
// pointer, next) and the head SingleRing<k> (one pointer, the LAST element),
// with the ring operations as static members of the head. Rings join transient
// objects only: kind 1 (control points, draggers, list and path elements) uses
// the ring-link hook, kind 5 (the score windows) the window-ring hook.

template <int k> struct RingHook {
    static_assert(k == 1 || k == 5, "rings join transient objects (kind 1) or score windows (kind 5)");
    static constexpr PointerHook value = k == 5 ? PointerHook::WindowRing : PointerHook::RingLink;
};

#pragma pack(push, 2)

template <int k> struct Elem : SingleRingExp::Link {
    explicit Elem(Elem* initial = nullptr) {
        next = initial;
        PointerHooks::Register(RingHook<k>::value, &next);
    }
    ~Elem() { PointerHooks::Release(RingHook<k>::value, &next); }
    Elem(const Elem&) = delete;
    Elem& operator=(const Elem&) = delete;

    Elem* Next() const { return static_cast<Elem*>(next); }
    bool IsLinked() const { return next != nullptr; }
};

template <int k> struct SingleRing : SingleRingExp::Head {
    SingleRing() {
        last = nullptr;
        PointerHooks::Register(RingHook<k>::value, &last);
    }
    ~SingleRing() { PointerHooks::Release(RingHook<k>::value, &last); }
    SingleRing(const SingleRing&) = delete;
    SingleRing& operator=(const SingleRing&) = delete;

    Elem<k>* Last() const { return static_cast<Elem<k>*>(last); }
    Elem<k>* First() const { return last ? Last()->Next() : nullptr; }
    bool IsEmpty() const { return last == nullptr; }

    static void AddLast(SingleRing* head, Elem<k>* t) { SingleRingExp::AddLast(head, t, RingHook<k>::value); }
    // after null: t becomes the first element.
    static void InsertAfter(SingleRing* head, Elem<k>* t, Elem<k>* after) {
        SingleRingExp::InsertAfter(head, t, after, RingHook<k>::value);
    }
    static void Remove(SingleRing* head, Elem<k>* t) { SingleRingExp::Remove(head, t, RingHook<k>::value); }
    static Elem<k>* Predecessor(Elem<k>* t) {
        return static_cast<Elem<k>*>(SingleRingExp::Predecessor(t, RingHook<k>::value));
    }

    // Calls f on every element from the first, following the next links
    // only, and stops early when f answers true; answers the element at which
    // it stopped, null when none. A cursor also keeps each element's
    // predecessor, which a single ring finds by walking round it, so a cursor
    // walk takes time growing with the square of the ring's length; this walk
    // grows with the length. f may remove the element it is given.
    template <class F> static Elem<k>* WalkLinks(SingleRing* head, F&& f) {
        Elem<k>* last = head->Last();
        if (!last) return nullptr;
        Elem<k>* element = last->Next();
        for (;;) {
            Elem<k>* next = element->Next();
            const bool atEnd = element == last;
            if (f(element)) return element;
            if (atEnd) return nullptr;
            element = next;
        }
    }
};

#pragma pack(pop)

static_assert(sizeof(Elem<1>) == 4 && sizeof(SingleRing<1>) == 4 && sizeof(SingleRing<5>) == 4);
static_assert(std::is_standard_layout_v<Elem<1>> && std::is_standard_layout_v<SingleRing<1>>);
