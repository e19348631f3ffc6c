#pragma once

#include "store/SingleRingT.h"

// An element of a selection: one ring link and one untyped pointer to what it
// holds. The base frees nothing; a subclass that owns its object releases it
// in its destructor. Elements come from the tracked allocation and are in at
// most one selection at a time (the link is null exactly when in none).
class ListElem : public ElemT<ListElem, 1, 1> {
public:
    explicit ListElem(void* object = nullptr) : _object(object) {}
    virtual ~ListElem();
    ListElem(const ListElem&) = delete;
    ListElem& operator=(const ListElem&) = delete;

    void* GetObject() const { return _object; }
    void SetObject(void* object) { _object = object; }

private:
    void* _object;
};
