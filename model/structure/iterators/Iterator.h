#pragma once

#include "store/CursorWalk.h"

// A walk over the children C of a parent P that a coordinate of the child
// level drives. CCrd holds the parent's coordinate as its base part, so one
// CCrd names a P as well as a C.
//
// Start(crd) starts on the P that crd names and clears crd's C level;
// StartAt(crd) continues from the C that crd names (Next yields the child after
// it, Previous the one before); Next and Previous step and return null past
// either end. Simple iterators (SimpleIterator) leave the coordinate alone
// while they step; composite ones (CompositeIterator) write every level they
// pass into it.
//
// In a range-for an iterator walks forwards with Next from where it stands
// (after Start, StartAt or a constructor that starts it).
//
// No data and no virtual destructor: every iterator is destroyed through its
// own class.
template <class P, class C, class CCrd> class Iterator {
public:
    using Parent = P;
    using Child = C;
    using ChildCrd = CCrd;

    virtual void Start(CCrd& crd) = 0;
    virtual void StartAt(CCrd& crd) = 0;
    virtual C* Next() = 0;
    virtual C* Previous() = 0;

    CursorWalk<Iterator> begin() { return CursorWalk<Iterator>(*this); }
    std::default_sentinel_t end() const { return {}; }

protected:
    Iterator() = default;
    Iterator(const Iterator&) = default;
    Iterator& operator=(const Iterator&) = default;
    ~Iterator() = default;
};
