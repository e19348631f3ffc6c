/*
 * Attaches texts to a page, last one at the end; GetPage is null once unlinked.
 */
#include "model/structure/PagePageTextRel.h"

void PagePageTextRel::Link(Page* page, PageText* text) {
    SingleAggregationRel::Link(page, text);
}
void PagePageTextRel::Unlink(PageText* text) {
    SingleAggregationRel::Unlink(text);
}
Page* PagePageTextRel::GetPage(PageText* text) {
    return Parent(text);
}
