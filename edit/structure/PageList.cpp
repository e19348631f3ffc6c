/*
 * Copies the document's linked pages and systems into vectors and hands margins from one page to
 * another. The vectors hold plain pointers: they own nothing and do not see pages linked later.
 */
#include "edit/structure/PageList.h"

#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"

std::vector<Page*> DocumentPages(Document* document) {
    std::vector<Page*> pages;
    for (Page* page : Children<DocumentPageRel>(document))
        pages.push_back(page);
    return pages;
}

// Systems come in page order, then in their order on the page; a page without systems adds
// nothing.
std::vector<System*> DocumentSystems(Document* document) {
    std::vector<System*> systems;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            systems.push_back(system);
    return systems;
}

void CopyPageMargins(Page* to, const Page* from) {
    to->SetLeftMargin(from->GetLeftMargin());
    to->SetRightMargin(from->GetRightMargin());
    to->SetTopMargin(from->GetTopMargin());
    to->SetBottomMargin(from->GetBottomMargin());
}
