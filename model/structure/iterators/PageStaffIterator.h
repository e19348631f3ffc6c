#pragma once

#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/SystemStaffIterator.h"

class Page;
class Staff;
class System;

// Every staff of every system of a page, system by system, each system's
// staves from top to bottom (SystemStaffIterator). A stack object without
// virtual operations; it only walks forwards. Systems without staves are
// passed over.
class PageStaffIterator {
public:
    explicit PageStaffIterator(Page* page);
    PageStaffIterator(const PageStaffIterator&) = delete;
    PageStaffIterator& operator=(const PageStaffIterator&) = delete;
    ~PageStaffIterator() = default;

    // The next staff, null at the end.
    Staff* Next();

private:
    // Steps to the next system and starts its staves; null at the end.
    System* NextSystem();

    System* _current = nullptr;
    PageSystemIterator _systems;
    SystemStaffIterator _staves;
};
