#pragma once

#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/relations/AggregationRel.h"

// The pages of a document. A single aggregation of kind 3; every link write
// passes the undo barrier. NewPage is the only operation that counts pages: a
// page's number is the document's count when it was made, not its place in
// the list.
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

    // A new page numbered the document's page count + 1, without systems,
    // appended as the last page; the count goes up by one.
    static Page* NewPage(Document* document);
    // The first page with that number; the first page when none has it; null
    // when the document has no page.
    static Page* FindPage(Document* document, int16_t number);
};
