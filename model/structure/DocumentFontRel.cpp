/*
 * Appends a text font to the document's fonts through the aggregation base.
 */
#include "model/structure/DocumentFontRel.h"

void DocumentFontRel::Link(Document* document, ZunaFont* font) {
    AggregationRel::Link(document, font);
}
