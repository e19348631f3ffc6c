/*
 * Forwards page operations to the aggregation base: Link takes no position, InsertAfter places a
 * page after a given one, and Unlink needs only the page.
 */
#include "model/structure/DocumentPageRel.h"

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
