#pragma once

#include "store/RelationCursor.h"
#include "store/SingleCollection.h"

template <int k> struct SingleCollectionCursorTraits {
    using Link = Bot3<k>;
    using Head = Top3<k>;
    static constexpr PointerHook kHook = PointerHook::CollectionCursor;
    static Link* Next(Link* x) { return SingleCollection<k>::Next(x); }
    static Link* Predecessor(Link* x) { return SingleCollection<k>::Predecessor(x); }
    static void CheckParent(const Head* s) { SingleCollectionExp::CheckParent(s); }
};

// A cursor over the members of a single collection. A member does not know its
// owner, so there is no placing on a member; each step walks the ring for the
// predecessor of the member it yields.
template <int k> class SingleCollectionCursor : public RelationCursor<SingleCollectionCursorTraits<k>> {
public:
    SingleCollectionCursor() = default;
    explicit SingleCollectionCursor(Top3<k>* s) { this->SetParent(s); }
};
