/*
 * Declares the coordinate that extends a page path by its system.
 */
#pragma once

#include "model/structure/coordinates/PageCrd.h"

// Coordinate of a system: document, page and system.
class SystemCrd : public PageCrd {
public:
    SystemCrd(Document* document, Page* page, System* system);
    SystemCrd(const SystemCrd& other);
    SystemCrd operator=(const SystemCrd& other);

    System* GetSystem() const { return system; }
    operator System*() const { return system; }
    // Leaves page as it is, so the caller keeps the two levels consistent.
    System* SetSystem(System* value) { return system = value; }

    System* system;

protected:
    // Hides PageCrd's version, so it has to call that one to copy the upper levels.
    void AssignLevels(const SystemCrd& other) {
        PageCrd::AssignLevels(other);
        system = other.system;
    }
};
