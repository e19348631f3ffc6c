#include "model/structure/relations/PageSystemRel.h"

#include "model/structure/iterators/HolderSearch.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "platform/AssertFailed.h"

void PageSystemRel::Link(Page* page, System* system) {
    AggregationRel::Link(page, system);
}
void PageSystemRel::Unlink(Page*, System* system) {
    AggregationRel::Unlink(system);
}
Page* PageSystemRel::GetPage(System* system) {
    return Parent(system);
}

Page* PageSystemRel::FindPage(Document* document, System* system) {
    // A system lies in one page's ring, which its page link names: when that
    // page is the document's, it is the page a walk of every page would find.
    Page* page = system ? GetPage(system) : nullptr;
    if (!page || DocumentPageRel::GetDocument(page) != document)
        page = FindHolder<DocumentPageRel, PageSystemRel>(document, system);
    Check(page != nullptr, "0", "PageSystemRel", 19);
    return page;
}

System* PageSystemRel::FirstSystem(Document* document) {
    Page* page = document ? Children<DocumentPageRel>(document).Next() : nullptr;
    return page ? Children<PageSystemRel>(page).Next() : nullptr;
}

int16_t PageSystemRel::CountSystems(Page* page) {
    int16_t count = 0;
    for ([[maybe_unused]] System* system : Children<PageSystemRel>(page))
        ++count;
    return count;
}
