#pragma once

#include "model/marks/ZunaFont.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/AggregationRel.h"

class GraphicPort;

// The text fonts of a document. A double aggregation of kind 3; every link
// write passes the undo barrier. A text does not own its font: it holds one
// reference to a font of its document, taken with AcquireFont (or
// AcquireLike, or AddReference) and given back with ReleaseFont; the last
// release unlinks the font and deletes it. Run these inside an edit step.
class DocumentFontRel
    : private DoubleAggregationRel<Document, RoleAt<Document, Top<3>, offsetof(Document, _fonts)>, ZunaFont,
                                   BotT<ZunaFont, 3, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Document* document, ZunaFont* font);

    // The document's first font with exactly that face (byte comparison), size
    // and style, made and appended when there is none, with one reference more.
    static ZunaFont* AcquireFont(GraphicPort* port, Document* document, const char* face, int32_t size,
                                 int8_t style);
    // AcquireFont with the face, size and style of a font of any document.
    static ZunaFont* AcquireLike(GraphicPort* port, Document* document, const ZunaFont* font);
    // One reference less; at none the font leaves its document and is deleted.
    static void ReleaseFont(ZunaFont* font);
    static void AddReference(ZunaFont* font);

    static int32_t GetSize(const ZunaFont* font) { return font->GetSize(); }
    static int8_t GetStyle(const ZunaFont* font) { return font->GetStyle(); }
    static void SetSize(ZunaFont* font, int32_t size) { font->SetSize(size); }

    // For part extraction: a new unlinked font with the face, size and style of
    // the given one and reference count 0, made in the extraction pool (the
    // saved pool is current again afterwards); null for a font without a face.
    // The extraction links it to the extracted document with Link.
    static ZunaFont* CopyForExtraction(GraphicPort* port, const ZunaFont* font);

    // The document's font with that face, size and style, or null.
    static ZunaFont* FindFont(Document* document, std::string_view face, int32_t size, int8_t style);
};
