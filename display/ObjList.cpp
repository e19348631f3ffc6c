/*
 * Walks the list front to back between two stored list iterators.
 */
#include "display/ObjList.h"

ObjListIterator ObjList::Begin() const {
    return ObjListIterator(_objects.begin(), _objects.end());
}

// A null stored in the list would look the same as the end.
DrawPatch* ObjListIterator::PostIncrement() {
    if (_at == _end) return nullptr;
    return *_at++;
}
