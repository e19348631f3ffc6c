#pragma once

#include "store/SingleAggregationCursor.h"

// The plain operations of a relation whose children are kept in a single
// aggregation between pool objects: the owner P holds the last child through
// its role OwnerRole, each child C its next and source links through its role
// MemberRole. A role is a typed role template (Top2T / Bot2T) or an untyped
// member reached through RoleAt. Every operation converts the objects to their
// role parts (null stays null), calls the container, which checks its
// arguments and passes every link write through the undo barrier, and
// converts the result back. A relation class derives from this privately and
// names the operations its relation offers.
template <class P, class OwnerRole, class C, class MemberRole> class SingleAggregationRel {
public:
    using Owner = OwnerRole;
    using Member = MemberRole;
    using Container = SingleAggregation<3>;
    using Cursor = SingleAggregationCursor<3>;

    // Appends the unlinked child as the parent's last child.
    static void Link(P* parent, C* child) {
        Container::AddLast(Owner::PartOf(parent), Member::PartOf(child));
    }
    // Inserts the unlinked child right after `after`, or first when `after` is null.
    static void InsertAfter(P* parent, C* child, C* after) {
        Container::InsertAfter(Owner::PartOf(parent), Member::PartOf(child), Member::PartOf(after));
    }
    // Takes the child out of its parent's children; its next and source become null.
    static void Unlink(C* child) { Container::Remove(Member::PartOf(child)); }
    // The child's parent, null when the child is unlinked.
    static P* Parent(C* child) { return Owner::ObjectOf(Container::Par(Member::PartOf(child))); }
};
