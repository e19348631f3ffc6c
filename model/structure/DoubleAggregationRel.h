#pragma once

#include "store/DoubleAggregationCursor.h"

// The plain operations of a relation whose children are kept in a double
// aggregation between pool objects (next, prev and source in every child):
// as SingleAggregationRel, with an unlink that needs no walk.
template <class P, class OwnerRole, class C, class MemberRole> class DoubleAggregationRel {
public:
    using Owner = OwnerRole;
    using Member = MemberRole;
    using Container = DoubleAggregation<3>;
    using Cursor = DoubleAggregationCursor<3>;

    // Appends the unlinked child as the parent's last child.
    static void Link(P* parent, C* child) {
        Container::AddLast(Owner::PartOf(parent), Member::PartOf(child));
    }
    // Inserts the unlinked child right after `after`, or first when `after` is null.
    static void InsertAfter(P* parent, C* child, C* after) {
        Container::InsertAfter(Owner::PartOf(parent), Member::PartOf(child), Member::PartOf(after));
    }
    // Takes the child out of its parent's children; its next, prev and source become null.
    static void Unlink(C* child) { Container::Remove(Member::PartOf(child)); }
    // The child's parent, null when the child is unlinked.
    static P* Parent(C* child) { return Owner::ObjectOf(Container::Par(Member::PartOf(child))); }
};
