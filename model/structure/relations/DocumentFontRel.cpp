/*
 * Shares text fonts within a document by counting references. Acquiring looks for an equal font
 * and links a new one only when none matches, then adds a reference in either case; releasing the
 * last reference unlinks and deletes the font. Fonts copied for extraction bypass this search and
 * start unlinked.
 */
#include "model/structure/relations/DocumentFontRel.h"

#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/iterators/TypedCursor.h"
#include "platform/AssertFailed.h"

#include <string>

namespace {
constexpr const char* kDocumentFontRelFile = "DocumentFontRel";
}

void DocumentFontRel::Link(Document* document, ZunaFont* font) {
    AggregationRel::Link(document, font);
}

ZunaFont* DocumentFontRel::FindFont(Document* document, std::string_view face, int32_t size, int8_t style) {
    // Face, size and style must all agree: a font of size 12 does not serve a request for size 11
    // in the same face.
    for (ZunaFont* font : Children<DocumentFontRel>(document))
        if (font->GetFace() == face && font->GetSize() == size && font->GetStyle() == style) return font;
    return nullptr;
}

ZunaFont* DocumentFontRel::AcquireFont(GraphicPort* port, Document* document, const char* face, int32_t size,
                                       int8_t style) {
    Check(document != nullptr, "doc", kDocumentFontRelFile, 20);
    Check(face != nullptr, "name", kDocumentFontRelFile, 21);
    ZunaFont* font = FindFont(document, face, size, style);
    if (!font) {
        font = new ZunaFont(face, size, style, port);
        Link(document, font);
    }
    AddReference(font);
    return font;
}

ZunaFont* DocumentFontRel::AcquireLike(GraphicPort* port, Document* document, const ZunaFont* font) {
    Check(font != nullptr, "font", kDocumentFontRelFile, 35);
    // AcquireFont takes a terminated C string; the local copy supplies one that lasts for the
    // whole call.
    std::string face(font->GetFace());
    return AcquireFont(port, document, face.c_str(), font->GetSize(), font->GetStyle());
}

void DocumentFontRel::ReleaseFont(ZunaFont* font) {
    Check(font != nullptr, "font", kDocumentFontRelFile, 41);
    font->SetRefCount(font->GetRefCount() - 1);
    // Two acquires of a new font leave the count at 2: the first release brings it to 1 and
    // returns here, the second brings it to 0 and goes on to delete.
    if (font->GetRefCount() != 0) return;
    // Unlinking comes before the delete, so the document's list does not keep a freed font.
    AggregationRel::Unlink(font);
    delete font;
}

void DocumentFontRel::AddReference(ZunaFont* font) {
    font->SetRefCount(font->GetRefCount() + 1);
}

ZunaFont* DocumentFontRel::CopyForExtraction(GraphicPort* port, const ZunaFont* font) {
    Check(font != nullptr, "font", kDocumentFontRelFile, 60);
    // The face is read in the saved pool, where the font's text lives.
    std::string face(font->GetFace());
    if (face.empty()) return nullptr;
    // The pool current before comes back, also when the caller is itself
    // working in the extraction pool.
    ExtractionPoolScope inExtraction;
    return new ZunaFont(face.c_str(), font->GetSize(), font->GetStyle(), port);
}
