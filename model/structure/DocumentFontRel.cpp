#include "model/structure/DocumentFontRel.h"

void DocumentFontRel::Link(Document* document, ZunaFont* font) {
    DoubleAggregationRel::Link(document, font);
}
