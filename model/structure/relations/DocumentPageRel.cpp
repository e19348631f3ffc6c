/*
 * Keeps the ordered page list of a document: linking and unlinking pass to the aggregation base,
 * and only making a page also touches the document's page count.
 */
#include "model/structure/relations/DocumentPageRel.h"

#include "model/structure/iterators/TypedCursor.h"
#include "store/MemoryManager.h"

void DocumentPageRel::Link(Document* document, Page* page) {
    AggregationRel::Link(document, page);
}
void DocumentPageRel::InsertAfter(Document* document, Page* page, Page* after) {
    AggregationRel::InsertAfter(document, page, after);
}
void DocumentPageRel::Unlink(Document*, Page* page) {
    AggregationRel::Unlink(page);
}
Document* DocumentPageRel::GetDocument(Page* page) {
    return Parent(page);
}

Page* DocumentPageRel::NewPage(Document* document) {
    // Touch precedes the count write, which goes through no relation. With a count of 2 the new
    // page gets number 3 and the count becomes 3.
    MemoryManager::Touch(document);
    auto* page = new Page(static_cast<int16_t>(document->GetPageCount() + 1));
    Link(document, page);
    document->SetPageCount(static_cast<int16_t>(document->GetPageCount() + 1));
    return page;
}

Page* DocumentPageRel::FindPage(Document* document, int16_t number) {
    // Remembered during the walk for the fallback: with pages 1, 2 and 3, asking for 7 returns
    // page 1.
    Page* first = nullptr;
    for (Page* page : Children<DocumentPageRel>(document)) {
        if (page->GetNumber() == number) return page;
        if (!first) first = page;
    }
    return first;
}
