/*
 * Keeps reference-counted lists of elements behind value-like handles. Copying a handle only
 * raises the use count, so an Add or Remove through one handle shows in the others that share its
 * list. Release gives up one use and, on the last, destroys the elements and then the record.
 */
#include "display/Selection.h"

#include "display/CrdElement.h"
#include "display/ListElem.h"
#include "display/SelectionIterator.h"
#include "store/TrackedAllocation.h"

namespace {
constexpr const char* kSelectionFile = "ZunaSelect";

using PartInSelection = ElemT<ListElem, 1, 1>;

// Unlinks and releases every element of the list, from first to last.
void DestroyElements(SelectionList* list) {
    for (Elem<1>* link : SingleRingCursor<1>(&list->head)) {
        // The link is part of the element, so it must leave the ring before the element is
        // deleted.
        SingleRing<1>::Remove(&list->head, link);
        TrackedDelete(PartInSelection::ObjectOf(link));
    }
}
} // namespace

Selection::Selection() : _list(TrackedCreate<SelectionList>(kSelectionFile, __LINE__)) {}

Selection::Selection(const Selection& other) : _list(other._list) {
    ++_list->useCount;
}

Selection::~Selection() {
    Release();
}

Selection& Selection::operator=(const Selection& other) {
    // Counting the other's use first keeps a shared list alive on self-assignment.
    ++other._list->useCount;
    Release();
    _list = other._list;
    return *this;
}

void Selection::Release() {
    if (--_list->useCount > 0) return;
    DestroyElements(_list);
    TrackedDelete(_list);
    _list = nullptr;
}

void Selection::Add(ListElem* element) {
    SingleRing<1>::AddLast(&_list->head, PartInSelection::PartOf(element));
}

void Selection::InsertAfter(ListElem* element, ListElem* after) {
    SingleRing<1>::InsertAfter(&_list->head, PartInSelection::PartOf(element),
                               after ? PartInSelection::PartOf(after) : nullptr);
}

void Selection::Remove(ListElem* element) {
    SingleRing<1>::Remove(&_list->head, PartInSelection::PartOf(element));
}

Selection& Selection::MoveAllFrom(Selection& other) {
    SelectionIterator walk;
    {
        Selection source(other);
        walk.Start(source);
    }
    // Next has already stepped on when it returns an element, so relinking that element here does
    // not disturb the walk: A, B, C arrive as A, B, C.
    for (ListElem* element : walk) {
        other.Remove(element);
        Add(element);
    }
    return *this;
}

void Selection::Clear() {
    DestroyElements(_list);
}

bool Selection::IsNotEmpty() const {
    return !_list->head.IsEmpty();
}

bool Selection::ContainsDocStaff(ListElem* probe) const {
    const DocStaffCrd* wanted = static_cast<DocStaffElement*>(probe)->GetCrd();
    // SelectionIterator takes a non-const handle, which this const method gets by sharing the list
    // for the length of the search.
    Selection self(*this);
    for (ListElem* element : SelectionIterator(self))
        if (*static_cast<DocStaffElement*>(element)->GetCrd() == *wanted) return true;
    return false;
}
