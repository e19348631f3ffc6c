/*
 * Attaches free texts to a page, forwarding to the aggregation base it inherits privately.
 */
#include "model/structure/relations/PagePageTextRel.h"

void PagePageTextRel::Link(Page* page, PageText* text) {
    AggregationRel::Link(page, text);
}
void PagePageTextRel::Unlink(PageText* text) {
    AggregationRel::Unlink(text);
}
Page* PagePageTextRel::GetPage(PageText* text) {
    return Parent(text);
}
