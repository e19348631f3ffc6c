#pragma once

#include "model/marks/ZunaFont.h"
#include "model/structure/AggregationRel.h"
#include "model/structure/Document.h"

// The text fonts of a document. A double aggregation of kind 3; every link write passes the undo barrier.
class DocumentFontRel
    : private DoubleAggregationRel<Document, RoleAt<Document, Top<3>, offsetof(Document, _fonts)>, ZunaFont,
                                   BotT<ZunaFont, 3, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Document* document, ZunaFont* font);
};
