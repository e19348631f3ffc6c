#pragma once

// A store with the two music-font symbol classes and the owned texts registered, undo recording
// on, one document, and a recording port that also counts its glyph
// measurements and the zoom at which each was taken.
#include "model/marks/CompositeSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/marks/Stringa.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeSymbolFontSymbolRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "store/PointerHooks.h"
#include "support/RecordingPort.h"
#include "support/StoreFixture.h"

#include <ostream>
#include <string>
#include <vector>

struct MeasuringPort : RecordingPort {
    void GetCharBounds(Rect& out, unsigned char c) override {
        zooms.push_back(_zoomRatio);
        RecordingPort::GetCharBounds(out, c);
    }
    int Measures() const { return static_cast<int>(zooms.size()); }
    std::vector<int> zooms;
};

// One SimpleFont as the table describes it: name, character, face, size, x, y.
struct GlyphPart {
    std::string name;
    int glyph;
    std::string face;
    int size;
    int x;
    int y;
    bool operator==(const GlyphPart&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const GlyphPart& p) {
    return out << "{\"" << p.name << "\", " << p.glyph << ", " << p.face << ", " << p.size << ", " << p.x
               << ", " << p.y << "}";
}

inline GlyphPart PartOf(SimpleFont* s) {
    return {std::string(s->GetName()), s->GetGlyph(),  std::string(s->GetFace()), s->GetSize(),
            s->GetXOffset(),           s->GetYOffset()};
}

// The SimpleFonts of a symbol: itself, or a composite's members in order (nested composites flattened).
inline std::vector<GlyphPart> PartsOf(FontSymbol* symbol) {
    if (auto* simple = dynamic_cast<SimpleFont*>(symbol)) return {PartOf(simple)};
    std::vector<GlyphPart> parts;
    auto* composite = static_cast<CompositeSymbol*>(symbol);
    for (FontSymbol* member : Children<CompositeSymbolFontSymbolRel>(composite))
        for (const GlyphPart& part : PartsOf(member))
            parts.push_back(part);
    return parts;
}

inline std::vector<FontSymbol*> SymbolsOf(Document* document) {
    std::vector<FontSymbol*> symbols;
    for (FontSymbol* s : Children<DocumentFontSymbolRel>(document))
        symbols.push_back(s);
    return symbols;
}

class GlyphFixture : public StoreFixture {
public:
    // The document is of class 1 with its record's pointer fields, so that the
    // pool can be saved and loaded with it as the root.
    void SetUp() override {
        static const int32_t kDocumentPointers[] = {4, 8, 12, 16, 20};
        static const PointerFieldList documentPointers(kDocumentPointers, 5);
        static ClassRegistration documentRecord("Document", &documentPointers, &creator, sizeof(Document));
        MemoryManager::Shutdown();
        MemoryManager::Instance()->CreateClassTable(150);
        for (ClassRegistration* record :
             {&documentRecord, &Stringa::Record, &SimpleFont::Record, &CompositeSymbol::Record})
            MemoryManager::Instance()->RegisterClass(record);
        PointerHooks::Install();
        MemoryManager::Instance()->NewPool(0);
        MemoryManager::ResumeRecording();
        document = ::new (MemoryManager::Allocate(sizeof(Document), "Document")) Document(0);
    }

    FontSymbol* Acquire(const char* name) { return AcquireFontSymbol(&port, document, name); }

    MeasuringPort port;
    Document* document = nullptr;
};
