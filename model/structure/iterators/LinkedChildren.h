#pragma once

#include "model/structure/relations/RelationRoles.h"
#include "platform/DebugChecks.h"
#include "store/RingEdits.h"

#include <cstdint>
#include <utility>

// The children of a parent in a relation type R (see TypedCursor.h), first to
// last, read straight from the links of the parent's ring: for the many small
// walks that only read, such as the attributes of a symbol looked through for
// a dot, a tuplet or a beam marker. A cursor registers its fields with the
// pointer hooks and keeps its place while children are linked and unlinked;
// this walk does neither, so nothing may be linked to or unlinked from the
// parent while it runs. The links of pool objects are followed as a cursor
// follows them: their pointer hook checks nothing.
//
// The rule (TypedCursor.h says it too): a walk whose body links or unlinks
// anything, in any ring, takes the cursor, Children<Rel>. Builds with debug
// checks hold every raw walk to it: a step fails when the count of ring edits
// (store/RingEdits.h) moved since the walk began.
// The count of ring edits when a walk began, and whether it has moved since;
// nothing at all in builds without debug checks.
template <bool kCounted> struct RingEditMark {
    bool Unedited() const { return true; }
};
template <> struct RingEditMark<true> {
    uint32_t start = RingEdits::Count();
    bool Unedited() const { return RingEdits::Count() == start; }
};

template <class R> class LinkedChildren {
public:
    using Parent = typename R::Parent;
    using Child = typename R::Child;
    using Link = std::remove_pointer_t<decltype(R::OwnerPartOf(std::declval<Parent*>())->Last())>;

    explicit LinkedChildren(Parent* parent) : _last(R::OwnerPartOf(parent)->Last()) {}

    class Iterator {
    public:
        Iterator(Link* at, Link* last) : _at(at), _last(last) {}
        Child* operator*() const { return R::MemberObjectOf(_at); }
        // The ring goes on from the last child to the first: the walk ends there.
        Iterator& operator++() {
            if constexpr (kDebugChecks)
                Check(_mark.Unedited(), "ring edited during a walk along its links", "LinkedChildren.h",
                      __LINE__);
            _at = _at == _last ? nullptr : _at->Next();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return _at != other._at; }

    private:
        Link* _at;
        Link* _last;
        // The ring edits counted when the walk began (debug checks only).
        [[no_unique_address]] RingEditMark<kDebugChecks> _mark;
    };

    Iterator begin() const { return Iterator(_last ? _last->Next() : nullptr, _last); }
    Iterator end() const { return Iterator(nullptr, _last); }

private:
    Link* _last;
};

// The parent's children in the score relation class Rel (ChordNoteRel,
// VoiceSymbolAttributeRel ...) read from the links, for a range-for that
// changes nothing:
//   for (VoiceSymbolAttribute* attribute : LinkedChildrenOf<VoiceSymbolAttributeRel>(symbol)) ...
template <class Rel>
LinkedChildren<RelationWalk<Rel>> LinkedChildrenOf(typename RelationWalk<Rel>::Parent* parent) {
    return LinkedChildren<RelationWalk<Rel>>(parent);
}
