#pragma once

#include "model/marks/PageText.h"
#include "model/structure/document/Page.h"
#include "model/structure/relations/AggregationRel.h"

// The free texts of a page (relation 50). A single aggregation of kind 3; every link write passes the undo
// barrier.
class PagePageTextRel
    : private SingleAggregationRel<Page, Top2T<Page, 50, 3>, PageText, Bot2T<PageText, 50, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Page* page, PageText* text);
    static void Unlink(PageText* text);
    // The page of the text, null when it is unlinked.
    static Page* GetPage(PageText* text);
};
