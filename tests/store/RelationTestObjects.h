/*
 * Gives the relation tests one compile-time interface over several kinds of container. A test
 * template takes a kind K, makes objects through K::NewOwner and K::NewMember, changes links
 * through K::Link, K::InsertAfter and K::Unlink, and reads the order back with Forward or
 * Backward. A kind turns an object into the part that carries its links, hands that part to the
 * container, and turns the parts met on a walk back into objects. Pool objects are allocated by
 * class name, so RegisterClasses has to run before the first of them is made.
 */
#pragma once

// Objects that take part in relations, laid out as persistent classes are
// (packed to 2 bytes, one role as a base and the others as members at fixed
// offsets), and one adapter per container kind that gives the tests a uniform
// way to link, unlink and walk.
#include "store/DoubleAggregationCursor.h"
#include "store/SingleAggregationCursor.h"
#include "store/SingleCollectionCursor.h"
#include "store/SingleRingT.h"
#include "support/StoreFixture.h"

#include <cstddef>
#include <deque>
#include <vector>

#pragma pack(push, 2)
// The parts add up to 4 + 2 + 4 + 4 = 14 bytes. Relations 7, 8 and 9 have separate parts, so one
// owner can head all three at once.
struct Owner : Top2T<Owner, 7, 3> { // children of a single aggregation, as a base at 0
    int16_t tag;                    // 4
    TopT<Owner, 8, 3> doubles;      // 6
    Top3T<Owner, 9, 3> members;     // 10
};
// Part sizes follow from the links they hold: next and source take 8 bytes, next, prev and source
// take 12, and next alone takes 4. With the tag that is 8 + 2 + 12 + 4 = 26.
struct Member : Bot2T<Member, 7, 3> { // 0
    int16_t tag;                      // 8
    BotT<Member, 8, 3> doubles;       // 10
    Bot3T<Member, 9, 3> members;      // 22
};
#pragma pack(pop)
// A changed field order, packing or part size stops the build here, before a test that relies on
// the fixed positions can run.
static_assert(sizeof(Owner) == 14 && offsetof(Owner, doubles) == 6 && offsetof(Owner, members) == 10);
static_assert(sizeof(Member) == 26 && offsetof(Member, doubles) == 10 && offsetof(Member, members) == 22);
// One line for each part held as a member. The part of relation 7 is a base and has none.
ROLE_MEMBER(Owner, doubles);
ROLE_MEMBER(Owner, members);
ROLE_MEMBER(Member, doubles);
ROLE_MEMBER(Member, members);

// Transient objects: a handle set and its handles, and ring elements.
struct HandleSet : Top2T<HandleSet, 200, 1> {
    int tag = 0;
};
struct Handle : Bot2T<Handle, 200, 1> {
    int tag = 0;
};
struct RingItem : ElemT<RingItem, 1, 1> {
    int tag = 0;
};
// The ring is held by value, so its address serves as the head and no role conversion is needed on
// the owner's side.
struct RingOwner {
    int tag = 0;
    SingleRingT<RingItem, 1, 1> ring;
};

// Makes the objects of a test: pool objects from the current pool, transient
// ones on the heap (freed with the factory).
class RelationObjects {
public:
    // The names must match the strings that NewOwner and NewMember pass to Allocate.
    static void RegisterClasses() {
        StoreFixture::RegisterSized("Owner", sizeof(Owner));
        StoreFixture::RegisterSized("Member", sizeof(Member));
    }
    // No constructor runs here: the cast takes the pool memory as it is, so tag and links start
    // with the bytes the allocation left.
    Owner* NewOwner() { return static_cast<Owner*>(MemoryManager::Allocate(sizeof(Owner), "Owner")); }
    Member* NewMember() { return static_cast<Member*>(MemoryManager::Allocate(sizeof(Member), "Member")); }
    // emplace_back on a deque leaves existing elements where they are, so earlier pointers, and
    // the links between objects, stay valid as more are made. A vector would move them when it
    // grows.
    HandleSet* NewHandleSet() { return &_handleSets.emplace_back(); }
    Handle* NewHandle() { return &_handles.emplace_back(); }
    RingOwner* NewRingOwner() { return &_ringOwners.emplace_back(); }
    RingItem* NewRingItem() { return &_ringItems.emplace_back(); }

private:
    // Members are destroyed in reverse order of declaration, so ring items go before ring owners
    // and handles before handle sets, even if they are still linked.
    std::deque<HandleSet> _handleSets;
    std::deque<Handle> _handles;
    std::deque<RingOwner> _ringOwners;
    std::deque<RingItem> _ringItems;
};

// The adapters: Link, Unlink, Last, Walk, and what the kind has of InsertAfter,
// Parent and SetChild.
template <class Objects, class OwnerRole, class MemberRole, int k> struct SingleAggregationKind {
    using O = typename Objects::Owner;
    using M = typename Objects::Member;
    using Cursor = SingleAggregationCursor<k>;
    using A = SingleAggregation<k>;
    static constexpr bool kInsert = true, kParent = true, kSetChild = true;
    static O* NewOwner(RelationObjects& f) { return Objects::NewOwner(f); }
    static M* NewMember(RelationObjects& f) { return Objects::NewMember(f); }
    static Top2<k>* Head(O* o) { return OwnerRole::PartOf(o); }
    static Bot2<k>* Part(M* m) { return MemberRole::PartOf(m); }
    static M* Object(Bot2<k>* p) { return MemberRole::ObjectOf(p); }
    static void Link(O* o, M* m) { A::AddLast(Head(o), Part(m)); }
    // A null after asks for the first place. Part passes null through as null, so callers need no
    // separate case.
    static void InsertAfter(O* o, M* m, M* after) { A::InsertAfter(Head(o), Part(m), Part(after)); }
    // The owner is not needed, since the member's own part leads to its aggregation. The parameter
    // keeps the signature the same for all kinds.
    static void Unlink(O*, M* m) { A::Remove(Part(m)); }
    static O* Parent(M* m) { return OwnerRole::ObjectOf(A::Par(Part(m))); }
    // Both links are checked, so a removal that cleared next but left source behind is noticed.
    static bool IsUnlinked(M* m) { return !Part(m)->next && !Part(m)->source; }
};

// Supplies object types and factory calls to SingleAggregationKind, which can then serve pool and
// heap objects alike. The leading :: reaches the global types, because inside this struct the same
// names are the aliases being declared.
struct PoolObjects {
    using Owner = ::Owner;
    using Member = ::Member;
    static Owner* NewOwner(RelationObjects& f) { return f.NewOwner(); }
    static Member* NewMember(RelationObjects& f) { return f.NewMember(); }
};
struct TransientObjects {
    using Owner = HandleSet;
    using Member = Handle;
    static Owner* NewOwner(RelationObjects& f) { return f.NewHandleSet(); }
    static Member* NewMember(RelationObjects& f) { return f.NewHandle(); }
};
using PoolAggregationKind = SingleAggregationKind<PoolObjects, Top2T<Owner, 7, 3>, Bot2T<Member, 7, 3>, 3>;
using TransientAggregationKind =
    SingleAggregationKind<TransientObjects, Top2T<HandleSet, 200, 1>, Bot2T<Handle, 200, 1>, 1>;

struct DoubleAggregationKind {
    using O = Owner;
    using M = Member;
    using Cursor = DoubleAggregationCursor<3>;
    static constexpr bool kInsert = true, kParent = true, kSetChild = true;
    static O* NewOwner(RelationObjects& f) { return f.NewOwner(); }
    static M* NewMember(RelationObjects& f) { return f.NewMember(); }
    static Top<3>* Head(O* o) { return TopT<Owner, 8, 3>::PartOf(o); }
    static Bot<3>* Part(M* m) { return BotT<Member, 8, 3>::PartOf(m); }
    static M* Object(Bot<3>* p) { return BotT<Member, 8, 3>::ObjectOf(p); }
    static void Link(O* o, M* m) { DoubleAggregation<3>::AddLast(Head(o), Part(m)); }
    static void InsertAfter(O* o, M* m, M* after) {
        DoubleAggregation<3>::InsertAfter(Head(o), Part(m), Part(after));
    }
    static void Unlink(O*, M* m) { DoubleAggregation<3>::Remove(Part(m)); }
    static O* Parent(M* m) { return TopT<Owner, 8, 3>::ObjectOf(DoubleAggregation<3>::Par(Part(m))); }
    // A double aggregation has a third link to clear, prev, which a forward walk alone would not
    // show to be stale.
    static bool IsUnlinked(M* m) { return !Part(m)->next && !Part(m)->prev && !Part(m)->source; }
};

// A member's part here has a next link but no source. Unlink therefore has to pass the owner's
// head to Remove, and Parent has nothing to follow.
struct CollectionKind {
    using O = Owner;
    using M = Member;
    using Cursor = SingleCollectionCursor<3>;
    // Shared test templates must ask these flags first. Where one is false, the matching function
    // exists just to keep the interface uniform.
    static constexpr bool kInsert = false, kParent = false, kSetChild = false;
    static O* NewOwner(RelationObjects& f) { return f.NewOwner(); }
    static M* NewMember(RelationObjects& f) { return f.NewMember(); }
    static Top3<3>* Head(O* o) { return Top3T<Owner, 9, 3>::PartOf(o); }
    static Bot3<3>* Part(M* m) { return Bot3T<Member, 9, 3>::PartOf(m); }
    static M* Object(Bot3<3>* p) { return Bot3T<Member, 9, 3>::ObjectOf(p); }
    static void Link(O* o, M* m) { SingleCollection<3>::AddLast(Head(o), Part(m)); }
    // Does nothing, so a caller that skips the kInsert check leaves the member unlinked without
    // any error.
    static void InsertAfter(O*, M*, M*) {}
    static void Unlink(O* o, M* m) { SingleCollection<3>::Remove(Head(o), Part(m)); }
    static O* Parent(M*) { return nullptr; }
    static bool IsUnlinked(M* m) { return !Part(m)->next; }
};

struct RingKind {
    using O = RingOwner;
    using M = RingItem;
    using Cursor = SingleRingCursor<1>;
    using Ring = SingleRingT<RingItem, 1, 1>;
    static constexpr bool kInsert = true, kParent = false, kSetChild = false;
    static O* NewOwner(RelationObjects& f) { return f.NewRingOwner(); }
    static M* NewMember(RelationObjects& f) { return f.NewRingItem(); }
    static Ring* Head(O* o) { return &o->ring; }
    static Elem<1>* Part(M* m) { return ElemT<RingItem, 1, 1>::PartOf(m); }
    static M* Object(Elem<1>* p) { return ElemT<RingItem, 1, 1>::ObjectOf(p); }
    // Takes the object itself, while InsertAfter and Unlink below hand over its part.
    static void Link(O* o, M* m) { Ring::AddLastObject(Head(o), m); }
    static void InsertAfter(O* o, M* m, M* after) { Ring::InsertAfter(Head(o), Part(m), Part(after)); }
    static void Unlink(O* o, M* m) { Ring::Remove(Head(o), Part(m)); }
    static O* Parent(M*) { return nullptr; }
    static bool IsUnlinked(M* m) { return !Part(m)->next; }
};

// Walks of an owner's members with a fresh cursor.
template <class K> std::vector<typename K::M*> Forward(typename K::O* o) {
    std::vector<typename K::M*> members;
    // The cursor is a temporary, but as the range expression it lives until the loop ends.
    for (auto* part : typename K::Cursor(K::Head(o)))
        members.push_back(K::Object(part));
    return members;
}
// Relies on the first Previous of a fresh cursor giving the last member, and on null after the
// first one. Members A, B, C come back as C, B, A.
template <class K> std::vector<typename K::M*> Backward(typename K::O* o) {
    typename K::Cursor cursor(K::Head(o));
    std::vector<typename K::M*> members;
    while (auto* part = cursor.Previous())
        members.push_back(K::Object(part));
    return members;
}
