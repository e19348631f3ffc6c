#pragma once

#include "store/SingleCollectionCursor.h"

// The plain operations of a relation whose members are kept in a single
// collection between pool objects: a member holds only its next link and does
// not know its owner, so unlinking takes the owner and there is no parent
// accessor (the relations that need the owner search for it).
template <class P, class OwnerRole, class C, class MemberRole> class SingleCollectionRel {
public:
    using Owner = OwnerRole;
    using Member = MemberRole;
    using Container = SingleCollection<3>;
    using Cursor = SingleCollectionCursor<3>;

    // Appends the unlinked member as the owner's last member.
    static void Link(P* owner, C* member) {
        Container::AddLast(Owner::PartOf(owner), Member::PartOf(member));
    }
    // Takes the member out of the owner's members; it must be one of them.
    static void Unlink(P* owner, C* member) {
        Container::Remove(Owner::PartOf(owner), Member::PartOf(member));
    }

    // A walk in order of appending, without a cursor: the first member and the
    // member after a member of the same owner, null after the last.
    static C* First(P* owner) { return ObjectOf(Owner::PartOf(owner)->First()); }
    static C* Next(P* owner, C* member) {
        auto* part = Member::PartOf(member);
        return part == Owner::PartOf(owner)->Last() ? nullptr : ObjectOf(part->Next());
    }

private:
    static C* ObjectOf(Bot3<3>* part) { return Member::ObjectOf(part); }
};
