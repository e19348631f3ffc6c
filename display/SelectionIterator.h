#pragma once

#include "store/SingleRing.h"

class ListElem;
class Selection;

// A cursor over one selection. A walk goes one way per start: Next from the
// first element to the last, or Previous from the last to the first; its ends
// are fixed when it starts, so elements appended afterwards are not visited.
// Unlinking the element that Next has just returned is safe.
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

private:
    Elem<1>* _first = nullptr;
    Elem<1>* _last = nullptr;
    Elem<1>* _forward = nullptr;
    Elem<1>* _backward = nullptr;
};
