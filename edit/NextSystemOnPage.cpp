/*
 * Walks the page's systems once to find a successor.
 */
#include "edit/NextSystemOnPage.h"

#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/iterators/ChildIterators.h"

System* NextSystemOnPage(const SystemCrd& crd) {
    if (!crd.page || !crd.system) return nullptr;
    bool found = false;
    for (System* system : PageSystemIterator(crd.page)) {
        if (found) return system;
        // True only at the match, so the next round returns its system.
        found = system == crd.system;
    }
    return nullptr;
}
