#pragma once

#include "platform/AssertFailed.h"
#include "store/RelationCursor.h"
#include "store/SingleRing.h"

template <int k> struct SingleRingCursorTraits {
    using Link = Elem<k>;
    using Head = SingleRing<k>;
    static constexpr PointerHook kHook = PointerHook::RingCursor;
    static Link* Next(Link* x) { return x->Next(); }
    static Link* Predecessor(Link* x) { return SingleRing<k>::Predecessor(x); }
    static void CheckParent(const Head* head) { Check(head != nullptr, "p", "SingleRingExp", 124); }
};

// A cursor over a ring, started from its head or from an element taken as the
// last one (the walk then begins with that element's next).
template <int k> class SingleRingCursor : public RelationCursor<SingleRingCursorTraits<k>> {
    using Base = RelationCursor<SingleRingCursorTraits<k>>;

public:
    SingleRingCursor() = default;
    explicit SingleRingCursor(SingleRing<k>* head) {
        Check(head != nullptr, "p", "SingleRingExp", 107);
        this->StartFromLast(head->Last());
    }
    explicit SingleRingCursor(Elem<k>* last) {
        Check(last && last->next, "p->next", "SingleRingExp", 99);
        this->StartFromLast(last);
    }

    void Start(SingleRing<k>* head) { Base::SetParent(head); }
    void Start(Elem<k>* last) {
        Check(last && last->next, "p && p->next", "SingleRingExp", 114);
        this->StartFromLast(last);
    }
};

// Releases the four fields of a ring cursor through the ring-cursor hook, last field first.
template <int k> void ReleaseRingCursor(SingleRingCursor<k>& cursor) {
    cursor.ReleaseFields();
}
