/*
 * Walks a selection's ring in either direction with separate forward and backward positions. Start
 * sets the ends and both positions; Next and Previous work out the following position before they
 * return, and a null position ends the walk until Start is called again.
 */
#include "display/SelectionIterator.h"

#include "display/ListElem.h"
#include "display/Selection.h"

#include <initializer_list>

namespace {
using PartInSelectionIterator = ElemT<ListElem, 1, 1>;

ListElem* ElementOf(Elem<1>* link) {
    return link ? PartInSelectionIterator::ObjectOf(link) : nullptr;
}
} // namespace

SelectionIterator::SelectionIterator() {
    // The hooks are given the addresses of these fields, so the destructor must release the same
    // four.
    for (Elem<1>** field : {&_first, &_last, &_forward, &_backward})
        PointerHooks::Register(PointerHook::RingCursor, field);
}

SelectionIterator::SelectionIterator(Selection& selection) : SelectionIterator() {
    Start(selection);
}

SelectionIterator::~SelectionIterator() {
    for (Elem<1>** field : {&_backward, &_forward, &_last, &_first})
        PointerHooks::Release(PointerHook::RingCursor, field);
}

void SelectionIterator::Start(Selection& selection) {
    SingleRing<1>& head = selection.List()->head;
    _last = head.Last();
    _first = head.First();
    _forward = _first;
    _backward = _last;
}

ListElem* SelectionIterator::Next() {
    Elem<1>* r = _forward;
    if (!r) return nullptr;
    _forward = r == _last ? nullptr : r->Next();
    return ElementOf(r);
}

ListElem* SelectionIterator::Previous() {
    Elem<1>* r = _backward;
    if (!r) return nullptr;
    // In a ring the first element's predecessor is the last, so reaching _first has to end the
    // walk.
    _backward = r == _first ? nullptr : SingleRing<1>::Predecessor(r);
    return ElementOf(r);
}
