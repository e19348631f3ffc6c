#pragma once

#include "model/structure/AggregationRel.h"
#include "model/structure/ClassPreferences.h"
#include "model/structure/Document.h"

// The preference records of a document (relation 4), in the order they were
// linked. A double aggregation of kind 3; every link write passes the undo
// barrier. Linking fails with "doc" without a document and with "cp" without
// a record. The lookup by class name comes with the document relations.
class DocumentPreferencesRel
    : private DoubleAggregationRel<Document, RoleAt<Document, Top<3>, offsetof(Document, _preferences)>,
                                   ClassPreferences, BotT<ClassPreferences, 4, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Document* document, ClassPreferences* record);
};
