#pragma once

#include "model/marks/FontSymbol.h"
#include "model/structure/Document.h"
#include "model/structure/SingleCollectionRel.h"

// The music-font symbols of a document (collection 30). A single collection of kind 3; every link write
// passes the undo barrier.
class DocumentFontSymbolRel
    : private SingleCollectionRel<Document, Top3T<Document, 30, 3>, FontSymbol, Bot3T<FontSymbol, 30, 3>> {
public:
    using SingleCollectionRel::Cursor;
    using SingleCollectionRel::Member;
    using SingleCollectionRel::Owner;

    static void Link(Document* document, FontSymbol* symbol);
    // The symbol must be a member of the document.
    static void Unlink(Document* document, FontSymbol* symbol);
};
