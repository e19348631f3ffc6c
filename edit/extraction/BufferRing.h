#pragma once

#include "edit/extraction/BufferElem.h"
#include "store/SingleRing.h"

// A ring of source-copy pairs of one kind of object (document staves, staff
// groups, spanners, chord symbols, stems, ties, tuplets, endings). A later
// visit of a source object already copied links to the copy made before
// instead of copying again. Each source object is in at most one element.
// The ring owns its elements: an element taken out of it is destroyed.
class BufferRing {
public:
    BufferRing() = default;
    ~BufferRing() { Clear(); }
    BufferRing(const BufferRing&) = delete;
    BufferRing& operator=(const BufferRing&) = delete;

    // Appends a pair at the end of the ring.
    void Add(BufferElem* element);
    void Add(void* source, void* extracted);
    // Takes the pair out of the ring and destroys it.
    void Discard(BufferElem* element);
    // The copy of the source object; null when it has none yet.
    void* FindExtracted(const void* source);
    // The source object of the copy; null when none.
    void* FindSource(const void* extracted);
    template <class T> T* FindExtracted(const T* source) {
        return static_cast<T*>(FindExtracted(static_cast<const void*>(source)));
    }
    template <class T> T* FindSource(const T* extracted) {
        return static_cast<T*>(FindSource(static_cast<const void*>(extracted)));
    }
    // Removes and destroys every element; the ring stays usable.
    void Clear();
    // For a ring of stems: drops the pairs of stems whose notes all lie on one
    // staff and keeps those of stems shared by notes of several staves, which
    // the next measure can still reach.
    void KeepCrossStaffStems();
    bool IsEmpty() const { return _head.IsEmpty(); }
    // Each element in ring order; the visitor may discard the element it is given.
    template <class Visit> void ForEach(Visit visit);

private:
    using Part = ElemT<BufferElem, 1, 1>;
    SingleRing<1> _head;
};

template <class Visit> void BufferRing::ForEach(Visit visit) {
    SingleRing<1>::WalkLinks(&_head, [&visit](Elem<1>* link) {
        visit(Part::ObjectOf(link));
        return false;
    });
}
