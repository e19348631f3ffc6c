#pragma once

#include "store/RelationCursor.h"
#include "store/SingleAggregation.h"

template <int k> struct SingleAggregationCursorTraits {
    using Link = Bot2<k>;
    using Head = Top2<k>;
    static constexpr PointerHook kHook =
        k == 3 ? PointerHook::AggregationCursor : PointerHook::TransientAggregationCursor;
    static Link* Next(Link* x) { return x->Next(); }
    static Link* Predecessor(Link* x) { return SingleAggregation<k>::Predecessor(x); }
    static void CheckParent(const Head* s) {
        SingleAggregationExp::CheckParent(s, SingleAggregationFamily<k>::Get());
    }
};

// A cursor over the children of a single aggregation. Each step also finds the
// predecessor of the child it yields, which walks the ring.
template <int k> class SingleAggregationCursor : public RelationCursor<SingleAggregationCursorTraits<k>> {
public:
    SingleAggregationCursor() = default;
    explicit SingleAggregationCursor(Top2<k>* s) { this->SetParent(s); }

    // Places the cursor on t: Next yields the child after t, Previous the one before it.
    void SetChild(Bot2<k>* t) {
        SingleAggregationExp::CheckChild(t, SingleAggregationFamily<k>::Get());
        this->SetParent(t->Source());
        this->StandOn(t);
    }
};

// Releases one field of a single-aggregation cursor through the cursor hook.
template <int k> void* ReleaseAggregationPointer(void* field) {
    PointerHooks::Release(SingleAggregationCursorTraits<k>::kHook, field);
    return field;
}
