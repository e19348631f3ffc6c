#include "model/structure/DocumentPageRel.h"

void DocumentPageRel::Link(Document* document, Page* page) {
    SingleAggregationRel::Link(document, page);
}
void DocumentPageRel::InsertAfter(Document* document, Page* page, Page* after) {
    SingleAggregationRel::InsertAfter(document, page, after);
}
void DocumentPageRel::Unlink(Document*, Page* page) {
    SingleAggregationRel::Unlink(page);
}
Document* DocumentPageRel::GetDocument(Page* page) {
    return Parent(page);
}
