#pragma once

#include "store/DoubleAggregation.h"
#include "store/RelationCursor.h"

template <int k> struct DoubleAggregationCursorTraits {
    using Link = Bot<k>;
    using Head = Top<k>;
    static constexpr PointerHook kHook = PointerHook::DoubleAggregationCursor;
    static Link* Next(Link* x) { return x->Next(); }
    static Link* Predecessor(Link* x) { return x->Prev(); }
    static void CheckParent(const Head* s) { DoubleAggregationExp::CheckParent(s); }
};

// A cursor over the children of a double aggregation; every step costs constant time.
template <int k> class DoubleAggregationCursor : public RelationCursor<DoubleAggregationCursorTraits<k>> {
public:
    DoubleAggregationCursor() = default;
    explicit DoubleAggregationCursor(Top<k>* s) { this->SetParent(s); }

    // Places the cursor on t: Next yields the child after t, Previous the one before it.
    void SetChild(Bot<k>* t) {
        DoubleAggregationExp::CheckChild(t);
        this->SetParent(t->Source());
        this->StandOn(t);
    }
};
