/*
 * Forwards adding and removing music-font symbols to the collection base, which takes the document
 * both times.
 */
#include "model/structure/DocumentFontSymbolRel.h"

void DocumentFontSymbolRel::Link(Document* document, FontSymbol* symbol) {
    SingleCollectionRel::Link(document, symbol);
}
void DocumentFontSymbolRel::Unlink(Document* document, FontSymbol* symbol) {
    SingleCollectionRel::Unlink(document, symbol);
}
