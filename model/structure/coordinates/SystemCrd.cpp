/*
 * Adds the system level to a page coordinate; the test that a page has its document runs inside
 * PageCrd's constructor.
 */
#include "model/structure/coordinates/SystemCrd.h"

SystemCrd::SystemCrd(Document* document, Page* page, System* system)
    : DocCrd(document), PageCrd(document, page), system(system) {}

SystemCrd::SystemCrd(const SystemCrd& other) : SystemCrd(other.document, other.page, other.system) {}

SystemCrd SystemCrd::operator=(const SystemCrd& other) {
    AssignLevels(other);
    return *this;
}
