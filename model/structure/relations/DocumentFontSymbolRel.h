#pragma once

#include "model/marks/FontSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/SingleCollectionRel.h"

class GraphicPort;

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

    // The symbols in order of appending, without a cursor; null after the last.
    using SingleCollectionRel::First;
    using SingleCollectionRel::Next;
    // The first symbol of that name (compared byte for byte), null when there is none.
    static FontSymbol* Find(Document* document, const char* name);

    // While one lives, Find remembers the symbol it found for each document and
    // name, until the symbol is unlinked: writing the notes of a long score
    // looks the same few names up for every note. Its holder changes the
    // lists only through Link and Unlink, with no undo or redo, while it holds.
    class Held {
    public:
        Held();
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };
};

// The document's symbol table. A symbol is shared by every holder in the
// document that draws the same glyph: holders acquire it by name and release
// it when they go; the last release destroys it. Names the document does not
// hold yet are built from the built-in glyph table and the name grammars. Run
// inside an edit step with the document's pool current; the port is the one on
// which new symbols make their font and measure themselves.

// The document's symbol of that name with one more holder; built and linked first when there is none.
FontSymbol* AcquireFontSymbol(GraphicPort* port, Document* document, const char* name);
// One holder less (asserts "font" for a null symbol); at zero the symbol is unlinked and destroyed.
void ReleaseFontSymbol(Document* document, FontSymbol* symbol);
// Appends a symbol to the document's list without counting it (part extraction).
void LinkFontSymbol(Document* document, FontSymbol* symbol);
// A copy with the same name and values, count 0, unlinked, built in the current
// pool; the members of a composite are copied one by one in their order.
FontSymbol* CloneFontSymbol(GraphicPort* port, Document* source, FontSymbol* symbol);

// The source and destination documents of the current copy of music between
// documents (asserts "source" and "dest" for null ones); every copied symbol
// acquires its glyph again, by name, in the destination.
void SetSymbolCopyDocuments(Document* source, Document* destination);
Document* SymbolCopySource();
// No copy between documents under way any more (its destination is gone).
void ForgetSymbolCopyDocuments();
Document* SymbolCopyDestination();
FontSymbol* AcquireInCopyDestination(GraphicPort* port, FontSymbol* symbol);

// A new, unlinked symbol for a name: the clefs, heads, flags and rests of the
// built-in table, the custom heads ("Custom"), the time ("ts") and key ("cs")
// signatures, "Punto", the accidentals ("#"), the glyph rows ("G"), the
// dynamics ("D"), then the rest of the built-in table. A name that none of them
// knows builds an empty composite of that name, which draws nothing.
FontSymbol* BuildDefaultSymbol(GraphicPort* port, Document* document, const char* name);
