#pragma once

#include "model/structure/coordinates/DocCrd.h"

// Coordinate of a page: document and page. A page without its document is a
// consistency failure ("document") when built or copied.
class PageCrd : public virtual DocCrd {
public:
    PageCrd(Document* document, Page* page);
    PageCrd(const PageCrd& other);
    PageCrd operator=(const PageCrd& other);

    Page* GetPage() const { return page; }
    operator Page*() const { return page; }
    Page* SetPage(Page* value) { return page = value; }
    // Compares the page only.
    bool operator==(const PageCrd& other) const { return page == other.page; }

    Page* page;

protected:
    void AssignLevels(const PageCrd& other) {
        DocCrd::AssignLevels(other);
        page = other.page;
    }
};
