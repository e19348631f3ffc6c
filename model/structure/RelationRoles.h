#pragma once

// The part of a relation type (see TypedCursor.h) that walks need, for a
// relation whose ends are typed role templates: OwnerRole is the parent's
// owner role (Top2T<P, n, k>, TopT<P, n, k> or Top3T<P, n, k>) and MemberRole
// the child's member role (Bot2T<C, n, k>, BotT<C, n, k> or Bot3T<C, n, k>).
// A relation class derives from it, or names the three functions itself when
// one of its ends is an untyped role member (converted with PartAt/ObjectAt).
template <class P, class C, class OwnerRole, class MemberRole> struct RelationRoles {
    using Parent = P;
    using Child = C;

    static OwnerRole* OwnerPartOf(P* parent) { return OwnerRole::PartOf(parent); }
    static MemberRole* MemberPartOf(C* child) { return MemberRole::PartOf(child); }
    template <class Link> static C* MemberObjectOf(Link* part) { return MemberRole::ObjectOf(part); }
};
