#pragma once

#include <type_traits>

// The part of a relation type (see TypedCursor.h) that walks need, for a
// relation whose ends are given as roles with PartOf / ObjectOf: OwnerRole is
// the parent's owner role (Top2T<P, n, k>, TopT<P, n, k>, Top3T<P, n, k>, or an
// untyped role member given as RoleAt<P, Top2<k>, offset> ...) and MemberRole
// the child's member role (Bot2T<C, n, k>, BotT<C, n, k>, Bot3T<C, n, k>, or a
// RoleAt). A relation type derives from it, or names the three functions
// itself.
template <class P, class C, class OwnerRole, class MemberRole> struct RelationRoles {
    using Parent = P;
    using Child = C;

    static auto* OwnerPartOf(P* parent) { return OwnerRole::PartOf(parent); }
    static auto* MemberPartOf(C* child) { return MemberRole::PartOf(child); }
    template <class Link> static C* MemberObjectOf(Link* part) { return MemberRole::ObjectOf(part); }
};

// The class that plays a role: what its ObjectOf returns.
template <class Role> using RoleObject = std::remove_pointer_t<decltype(Role::ObjectOf(nullptr))>;

// The relation type of a score relation class (PageSystemRel, ChordNoteRel ...):
// every relation class names its two ends as Owner and Member, from which the
// walks take the parent and child classes and the conversions.
template <class Rel>
struct RelationWalk : RelationRoles<RoleObject<typename Rel::Owner>, RoleObject<typename Rel::Member>,
                                    typename Rel::Owner, typename Rel::Member> {};
