#pragma once

#include <list>

class DrawPatch;
class ObjListIterator;

// The list of drawn objects that a drag tool moves, in the order it added
// them. The drag tool owns the list (not the objects) and lends it to the
// window sheet for the length of one drag.
class ObjList {
public:
    void Add(DrawPatch* object) { _objects.push_back(object); }
    // Takes the object out of the list (every occurrence); the object is not destroyed.
    void Remove(DrawPatch* object) { _objects.remove(object); }
    bool IsEmpty() const { return _objects.empty(); }
    // An iterator on the first object.
    ObjListIterator Begin() const;

private:
    friend class ObjListIterator;
    std::list<DrawPatch*> _objects;
};

// A walk over an ObjList from its first object.
class ObjListIterator {
public:
    // The current object, null past the last one; the iterator moves on to the next.
    DrawPatch* PostIncrement();

private:
    friend class ObjList;
    ObjListIterator(std::list<DrawPatch*>::const_iterator at, std::list<DrawPatch*>::const_iterator end)
        : _at(at), _end(end) {}

    std::list<DrawPatch*>::const_iterator _at;
    std::list<DrawPatch*>::const_iterator _end;
};
