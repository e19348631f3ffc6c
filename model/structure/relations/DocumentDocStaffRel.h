#pragma once

#include "model/structure/document/Document.h"
#include "model/structure/relations/AggregationRel.h"
#include "model/structure/staves/DocStaff.h"

// The document staves of a document (relation 13), in the order they were linked. A single aggregation of
// kind 3; every link write passes the undo barrier.
class DocumentDocStaffRel
    : private SingleAggregationRel<Document, RoleAt<Document, Top2<3>, offsetof(Document, _docStaves)>,
                                   DocStaff, Bot2T<DocStaff, 13, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Document* document, DocStaff* docStaff);
    static void Unlink(DocStaff* docStaff);
    // The document of the docStaff, null when it is unlinked.
    static Document* GetDocument(DocStaff* docStaff);
};
