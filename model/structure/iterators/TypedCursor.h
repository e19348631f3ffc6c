#pragma once

#include "model/structure/relations/RelationRoles.h"
#include "store/CursorWalk.h"
#include "store/DoubleAggregationCursor.h"
#include "store/SingleAggregationCursor.h"
#include "store/SingleCollectionCursor.h"

#include <utility>

// The walks of the score go through relation types. A relation type R names
// one parent-to-children relation and tells the walks how to reach its link
// parts; it holds no data and needs nothing beyond these static members:
//
//   using Parent = P;                 the owner class of the relation
//   using Child = C;                  the member class
//   static Head* OwnerPartOf(P* p);   the parent's owner part for this relation:
//                                     a Top2<k> (single aggregation), Top<k>
//                                     (double aggregation) or Top3<k> (single
//                                     collection), or a typed role derived from
//                                     one (Top2T<P, n, k>, ...); null for null
//   static Link* MemberPartOf(C* c);  the child's member part, the Bot2<k>,
//                                     Bot<k> or Bot3<k> of the same container
//                                     (or a typed role derived from it); null
//                                     for null
//   static C* MemberObjectOf(L* l);   the child of a member part, where L is
//                                     the untyped Bot2<k>, Bot<k> or Bot3<k>
//                                     that the cursor yields (a template taking
//                                     any L is fine); null for null
//
// The kind of container, and so the cursor, follows from the type OwnerPartOf
// returns. Each conversion is by the part's fixed position in its object,
// never a search. RelationRoles<P, C, OwnerRole, MemberRole> supplies all
// three from the two roles, and RelationWalk<Rel> from a score relation class.

template <int k> SingleAggregationCursor<k> CursorKindOf(Top2<k>*);
template <int k> DoubleAggregationCursor<k> CursorKindOf(Top<k>*);
template <int k> SingleCollectionCursor<k> CursorKindOf(Top3<k>*);

// The store cursor that walks the children of relation R.
template <class R>
using CursorOf = decltype(CursorKindOf(R::OwnerPartOf(std::declval<typename R::Parent*>())));

// Two ways to walk a parent's children, one rule:
//   for (Note* note : Children<ChordNoteRel>(chord)) ...         the cursor
//   for (Note* note : LinkedChildrenOf<ChordNoteRel>(chord)) ... the raw links
// The cursor is the default: it keeps its place while children are linked
// and unlinked. The raw links (LinkedChildren.h) are cheaper and serve only
// walks whose bodies link and unlink nothing, in any ring; builds with debug
// checks fail a raw walk during which a ring was edited.
//
// A cursor over the children of one relation, typed with its parent and child
// classes: the store cursor of the relation's container (first, last, forward,
// backward) with conversions at its boundary. It starts on a parent, yields
// the children forwards or backwards without wrapping past either end, and can
// be placed on a child so that the walk continues from there. Next and
// Previous take an ignored integer, the shape of a postfix step; callers pass 0.
// In a range-for it walks forwards from where it stands, as Next does:
//   for (Measure* measure : Children<SystemMeasureRel>(system)) ...
template <class R> class TypedCursor {
public:
    using Parent = typename R::Parent;
    using Child = typename R::Child;
    using Cursor = CursorOf<R>;

    TypedCursor() = default;
    // A null parent is a consistency failure ("s") of the container.
    explicit TypedCursor(Parent* parent) : _cursor(R::OwnerPartOf(parent)) {}

    // Starts a walk over the parent's children: Next yields the first, Previous the last.
    void SetParent(Parent* parent) { _cursor.SetParent(R::OwnerPartOf(parent)); }

    // Places the cursor on a linked child (a collection member does not know its
    // owner, so collections cannot): Next yields the child after it, Previous
    // the one before it. The form with a parent ignores it: the child's link
    // names its parent.
    void SetChild(Child* child) requires requires(Cursor& cursor, typename Cursor::Link* link) {
        cursor.SetChild(link);
    }
    { _cursor.SetChild(R::MemberPartOf(child)); }
    void SetChild(Parent*, Child* child) requires requires(Cursor& cursor, typename Cursor::Link* link) {
        cursor.SetChild(link);
    }
    { SetChild(child); }

    Child* Next(int = 0) { return R::MemberObjectOf(_cursor.Next()); }
    Child* Previous(int = 0) { return R::MemberObjectOf(_cursor.Previous()); }

    CursorWalk<TypedCursor> begin() { return CursorWalk<TypedCursor>(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    Cursor _cursor;
};

// A relation whose cursor can be placed on a child: an aggregation, whose links
// name their owner (a collection member does not).
template <class R>
concept PlaceableRelation = requires(TypedCursor<R> cursor, typename R::Child* child) {
    cursor.SetChild(child);
};

// A cursor started on the parent's children in the score relation class Rel
// (PageSystemRel, ChordNoteRel ...), for a range-for over them first to last.
template <class Rel> TypedCursor<RelationWalk<Rel>> Children(typename RelationWalk<Rel>::Parent* parent) {
    return TypedCursor<RelationWalk<Rel>>(parent);
}
