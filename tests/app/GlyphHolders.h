#pragma once

// The holders of a document's music-font symbols, counted the way a reader of
// the pool counts them: every persistent pointer field of an object that is no
// symbol itself and names the start of a symbol of the document's list. Each
// symbol's count must equal its holders (the staff connections of a document
// count as one holder of their sign): a count below them lets the last
// release destroy a glyph still drawn, one above keeps a glyph nobody draws.
#include "model/marks/CompositeSymbol.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/staves/Connection.h"
#include "store/ClassRegistration.h"
#include "store/NewMemoryPool.h"
#include "store/PointerFieldList.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// "NAME: count C, holders H" for every symbol whose count differs from its
// holders, and "a holder names a symbol outside the list" for a held pointer
// to a symbol that the document does not list.
inline std::vector<std::string> GlyphHolderFaults(NewMemoryPool& pool, Document* document) {
    std::map<uintptr_t, int> holders;
    for (FontSymbol* s = DocumentFontSymbolRel::First(document); s;
         s = DocumentFontSymbolRel::Next(document, s))
        holders[reinterpret_cast<uintptr_t>(s)] = 0;
    for (ZunaFont* font : Children<DocumentFontRel>(document))
        holders[reinterpret_cast<uintptr_t>(font)] = 0;
    std::vector<std::pair<void*, const ClassRegistration*>> objects;
    std::set<uintptr_t> symbols;
    void* saved = pool.Cursor();
    pool.SetIterationEnd();
    for (void* chunk = pool.FirstChunk(); chunk; chunk = pool.NextChunk(chunk)) {
        const int16_t header = NewMemoryPool::HeaderOf(chunk);
        if (header <= 0 || header == kHoleHeader || header == kEndOfBlockMarker) continue;
        const ClassRegistration* record = pool.ClassRecordOf(chunk);
        if (!record) continue;
        if (record == &SimpleFont::Record || record == &CompositeSymbol::Record)
            symbols.insert(reinterpret_cast<uintptr_t>(chunk));
        else if (record != &ZunaFont::Record)
            objects.emplace_back(chunk, record);
    }
    pool.SetCursor(saved);
    std::vector<std::string> faults;
    std::set<uintptr_t> connectionSigns;
    for (const auto& [chunk, record] : objects) {
        const PointerFieldList* fields = record->PointerFields();
        for (int i = 0; fields && i < fields->Size(); ++i) {
            uint32_t value;
            std::memcpy(&value, static_cast<const char*>(chunk) + fields->At(i), sizeof value);
            if (value == 0) continue;
            const auto found = holders.find(value);
            if (found != holders.end()) {
                // The staff connections of the whole document share one count of their sign.
                if (record == &Connection::Record) {
                    if (!connectionSigns.insert(value).second) continue;
                }
                ++found->second;
            } else if (symbols.count(value))
                faults.push_back(std::string("a ") + record->Name() + " names a symbol outside the list");
            else if (!pool.BlockOf(reinterpret_cast<const void*>(uintptr_t(value))))
                faults.push_back(std::string("a ") + record->Name() + " points outside its pool");
        }
    }
    for (FontSymbol* s = DocumentFontSymbolRel::First(document); s;
         s = DocumentFontSymbolRel::Next(document, s)) {
        const int held = holders[reinterpret_cast<uintptr_t>(s)];
        if (held != s->GetRefCount())
            faults.push_back(std::string(s->GetName()) + ": count " + std::to_string(s->GetRefCount()) +
                             ", holders " + std::to_string(held));
    }
    for (ZunaFont* font : Children<DocumentFontRel>(document)) {
        const int held = holders[reinterpret_cast<uintptr_t>(font)];
        // A new document holds the time-signature font once more itself.
        if (held > font->GetRefCount())
            faults.push_back("font " + std::string(font->GetFace()) + " " + std::to_string(font->GetSize()) +
                             ": count " + std::to_string(font->GetRefCount()) + ", holders " +
                             std::to_string(held));
    }
    return faults;
}
