#pragma once

#include "model/structure/AggregationRel.h"
#include "model/structure/Document.h"
#include "model/structure/Page.h"

// The pages of a document. A single aggregation of kind 3; every link write passes the undo barrier.
class DocumentPageRel
    : private SingleAggregationRel<Document, RoleAt<Document, Top2<3>, offsetof(Document, _pages)>, Page,
                                   RoleAt<Page, Bot2<3>, offsetof(Page, _document)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Document* document, Page* page);
    // `after` null: the page becomes the first.
    static void InsertAfter(Document* document, Page* page, Page* after);
    // The document is not used.
    static void Unlink(Document*, Page* page);
    // The document of the page, null when it is unlinked.
    static Document* GetDocument(Page* page);
};
