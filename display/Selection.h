#pragma once

#include "store/SingleRing.h"

#include <cstdint>

class ListElem;

// The shared record of a selection: the ring of its elements (the head names
// the last one) and the number of handles that share it.
struct SelectionList {
    SingleRing<1> head;
    int16_t useCount = 1;
};

// A handle with value semantics over a shared, reference-counted list of
// elements. Copies share the list; the last handle to go destroys every
// element and the record. Records and elements live on the tracked heap,
// outside every document pool, and take no part in undo.
class Selection {
public:
    Selection();
    Selection(const Selection& other);
    ~Selection();
    Selection& operator=(const Selection& other);

    // Appends the element, which must be in no list.
    void Add(ListElem* element);
    // Links the element right after `after`; with `after` null it becomes the first.
    void InsertAfter(ListElem* element, ListElem* after);
    // Unlinks the element; it is not destroyed and now belongs to the caller.
    void Remove(ListElem* element);
    // Moves every element of the other selection, in order, to the end of this
    // one; the other is left empty.
    Selection& MoveAllFrom(Selection& other);
    // Destroys every element; the record stays, so every sharing handle sees an empty list.
    void Clear();
    bool IsNotEmpty() const;
    // For a list of document-staff elements: whether one names the same
    // document staff as the probe element.
    bool ContainsDocStaff(ListElem* probe) const;

    SelectionList* List() const { return _list; }
    int16_t UseCount() const { return _list->useCount; }

private:
    void Release();

    SelectionList* _list;
};
