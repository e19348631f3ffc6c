#pragma once

#include "store/CursorWalk.h"
#include "store/SingleRing.h"

class ListElem;
class Selection;

// A cursor over one selection. A walk goes one way per start: Next from the
// first element to the last, or Previous from the last to the first; its ends
// are fixed when it starts, so elements appended afterwards are not visited.
// Unlinking the element that Next has just returned is safe. A range-for
// walks forwards with Next from where the walk stands.
class SelectionIterator {
public:
    SelectionIterator();
    explicit SelectionIterator(Selection& selection);
    ~SelectionIterator();
    SelectionIterator(const SelectionIterator&) = delete;
    SelectionIterator& operator=(const SelectionIterator&) = delete;

    void Start(Selection& selection);
    ListElem* Next();
    ListElem* Previous();

    CursorWalk<SelectionIterator> begin() { return CursorWalk<SelectionIterator>(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    Elem<1>* _first = nullptr;
    Elem<1>* _last = nullptr;
    Elem<1>* _forward = nullptr;
    Elem<1>* _backward = nullptr;
};
