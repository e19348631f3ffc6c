/*
 * Builds, copies and assigns page coordinates through one checked constructor.
 */
#include "model/structure/coordinates/PageCrd.h"

#include "platform/AssertFailed.h"

PageCrd::PageCrd(Document* document, Page* page) : DocCrd(document), page(page) {
    // Tests the members, because a derived class fills the shared document level itself.
    Check(!this->page || this->document, "document", "PageCrd", 6);
}

PageCrd::PageCrd(const PageCrd& other) : PageCrd(other.document, other.page) {}

PageCrd PageCrd::operator=(const PageCrd& other) {
    AssignLevels(other);
    return *this;
}
