#pragma once

#include "store/DoubleAggregationCursor.h"
#include "store/SingleAggregationCursor.h"

// The plain operations of a relation whose children are kept in an
// aggregation between pool objects (Container: the single aggregation, next
// and source in every child, or the double aggregation, next, prev and
// source): the owner P holds the last child through its role OwnerRole, each
// child C its links through its role MemberRole. A role is a typed role
// template (Top2T, BotT ...) or an untyped member reached through RoleAt.
// Every operation converts the objects to their role parts (null stays null),
// calls the container, which checks its arguments and passes every link write
// through the undo barrier, and converts the result back. A relation class
// derives from this privately and names the operations its relation offers.
template <class ContainerT, class CursorT, class P, class OwnerRole, class C, class MemberRole>
class AggregationRel {
public:
    using Owner = OwnerRole;
    using Member = MemberRole;
    using Container = ContainerT;
    using Cursor = CursorT;

    // Appends the unlinked child as the parent's last child.
    static void Link(P* parent, C* child) {
        Container::AddLast(Owner::PartOf(parent), Member::PartOf(child));
    }
    // Inserts the unlinked child right after `after`, or first when `after` is null.
    static void InsertAfter(P* parent, C* child, C* after) {
        Container::InsertAfter(Owner::PartOf(parent), Member::PartOf(child), Member::PartOf(after));
    }
    // Links the unlinked child at a place found among the children (OrderedPlace): appended, or right after
    // `after`, first when `after` is null.
    template <class Place> static void LinkAt(P* parent, C* child, const Place& place) {
        if (place.append)
            Link(parent, child);
        else
            InsertAfter(parent, child, place.after);
    }
    // Takes the child out of its parent's children; its links become null.
    static void Unlink(C* child) { Container::Remove(Member::PartOf(child)); }
    // The same when the child before it is known (single aggregation): no walk of the ring.
    static void UnlinkAfter(C* child, C* before) {
        Container::RemoveAfter(Member::PartOf(child), Member::PartOf(before));
    }
    // The child's parent, null when the child is unlinked.
    static P* Parent(C* child) { return Owner::ObjectOf(Container::Par(Member::PartOf(child))); }
    // The parent's first and last children, null when it has none: read from
    // the parent's link without a cursor (which would register its fields).
    static C* FirstChild(P* parent) { return Member::ObjectOf(Owner::PartOf(parent)->First()); }
    static C* LastChild(P* parent) { return Member::ObjectOf(Owner::PartOf(parent)->Last()); }
};

template <class P, class OwnerRole, class C, class MemberRole>
using SingleAggregationRel =
    AggregationRel<SingleAggregation<3>, SingleAggregationCursor<3>, P, OwnerRole, C, MemberRole>;
template <class P, class OwnerRole, class C, class MemberRole>
using DoubleAggregationRel =
    AggregationRel<DoubleAggregation<3>, DoubleAggregationCursor<3>, P, OwnerRole, C, MemberRole>;
