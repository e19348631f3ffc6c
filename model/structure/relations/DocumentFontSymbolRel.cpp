/*
 * Finds, builds, counts and copies the music-font symbols of a document, which are identified by
 * name. Acquiring searches the document's list, builds and links a symbol from its name when there
 * is none, and adds a reference; the last release unlinks and deletes it. While at least one Held
 * lives, successful searches are remembered in a map shared by the whole program. Copying between
 * documents relies on a source and destination set beforehand.
 */
#include "model/structure/relations/DocumentFontSymbolRel.h"

#include "model/marks/CompositeSymbol.h"
#include "model/marks/DefaultGlyphTable.h"
#include "model/marks/GlyphNameBuilders.h"
#include "model/marks/SignatureGlyphs.h"
#include "model/marks/SimpleFont.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeSymbolFontSymbolRel.h"
#include "platform/AssertFailed.h"
#include "platform/DebugChecks.h"
#include "store/HeldMemos.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {
constexpr const char* kDocumentFontSymbolRelFile = "DocumentFontSymbolRel";

// A held symbol's document and name; looked up by a name that is not copied.
using HeldSymbolKey = std::pair<Document*, std::string>;
using HeldSymbolLookup = std::pair<Document*, std::string_view>;

// An unordered_map accepts the view key in find only when both hash and equality declare
// is_transparent. Both key forms must hash alike, so the owning key is turned into a view and
// hashed by the same operator.
struct HeldSymbolHash {
    using is_transparent = void;
    std::size_t operator()(const HeldSymbolLookup& key) const {
        return std::hash<std::string_view>()(key.second) ^ std::hash<Document*>()(key.first);
    }
    std::size_t operator()(const HeldSymbolKey& key) const {
        return (*this)(HeldSymbolLookup(key.first, key.second));
    }
};

// Both key forms are compared as views, document pointer first and then the characters of the
// name, so a lookup allocates no string.
struct HeldSymbolEqual {
    using is_transparent = void;
    static HeldSymbolLookup Viewed(const HeldSymbolKey& key) { return {key.first, key.second}; }
    static const HeldSymbolLookup& Viewed(const HeldSymbolLookup& key) { return key; }
    template <class A, class B> bool operator()(const A& a, const B& b) const {
        return Viewed(a) == Viewed(b);
    }
};

// The symbols found while a Held lives, by document and name; the count of Held alive.
std::unordered_map<HeldSymbolKey, FontSymbol*, HeldSymbolHash, HeldSymbolEqual> gHeldSymbols;
int gHeldSymbolCount = 0;

Document* gCopySource = nullptr;
Document* gCopyDestination = nullptr;

// A name shorter than the prefix does not match: "t" against "ts" differs at the terminator.
bool StartsWith(const char* name, const char* prefix) {
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}
} // namespace

void DocumentFontSymbolRel::Link(Document* document, FontSymbol* symbol) {
    SingleCollectionRel::Link(document, symbol);
}
void DocumentFontSymbolRel::Unlink(Document* document, FontSymbol* symbol) {
    SingleCollectionRel::Unlink(document, symbol);
    // The map is searched by symbol, not by name, so that no entry for it survives; otherwise Find
    // could return a symbol that ReleaseFontSymbol has deleted. With no Held alive the map is
    // empty and the loop does nothing.
    for (auto held = gHeldSymbols.begin(); held != gHeldSymbols.end();)
        held = held->second == symbol ? gHeldSymbols.erase(held) : std::next(held);
}

namespace {
// The first symbol of the name along the document's list.
FontSymbol* FindInDocumentFontSymbolRel(Document* document, std::string_view wanted) {
    for (FontSymbol* symbol : Children<DocumentFontSymbolRel>(document))
        if (symbol->GetName() == wanted) return symbol;
    return nullptr;
}
} // namespace

FontSymbol* DocumentFontSymbolRel::Find(Document* document, const char* name) {
    const std::string_view wanted(name);
    if (gHeldSymbolCount > 0) {
        const auto held = gHeldSymbols.find(HeldSymbolLookup(document, wanted));
        if (held != gHeldSymbols.end()) {
            // The held answer is passed along with a fresh search of the list, the means to detect
            // a symbol that changed while held.
            CheckHeldAnswer(
                held->second, [&] { return FindInDocumentFontSymbolRel(document, wanted); },
                "DocumentFontSymbolRel::Held: a held symbol changed", __LINE__);
            return held->second;
        }
    }
    FontSymbol* symbol = FindInDocumentFontSymbolRel(document, wanted);
    // Only hits are remembered. A name that was not found is searched again next time, so a symbol
    // linked in between is seen.
    if (symbol && gHeldSymbolCount > 0)
        gHeldSymbols.emplace(HeldSymbolKey(document, std::string(wanted)), symbol);
    return symbol;
}

DocumentFontSymbolRel::Held::Held() {
    HeldMemos::Enter();
    ++gHeldSymbolCount;
}

DocumentFontSymbolRel::Held::~Held() {
    HeldMemos::Leave();
    // Held objects may nest: with two alive, the first to end lowers the count to 1 and keeps the
    // map, and the second brings it to 0 and clears it.
    if (--gHeldSymbolCount == 0) gHeldSymbols.clear();
}

// The caller receives one reference, whether the symbol was found or built, and gives it back with
// ReleaseFontSymbol.
FontSymbol* AcquireFontSymbol(GraphicPort* port, Document* document, const char* name) {
    Check(document != nullptr, "document", kDocumentFontSymbolRelFile, 1040);
    FontSymbol* symbol = DocumentFontSymbolRel::Find(document, name);
    if (!symbol) {
        symbol = BuildDefaultSymbol(port, document, name);
        DocumentFontSymbolRel::Link(document, symbol);
    }
    symbol->AddRef();
    return symbol;
}

void ReleaseFontSymbol(Document* document, FontSymbol* symbol) {
    Check(symbol != nullptr, "font", kDocumentFontSymbolRelFile, 1062);
    // A count that was already 0 becomes -1 and the symbol stays.
    if (symbol->DropRef() != 0) return;
    // A symbol that was never linked to a document, such as a fresh clone, has no list to leave
    // and is only deleted.
    if (symbol->_document.IsLinked()) DocumentFontSymbolRel::Unlink(document, symbol);
    delete symbol;
}

void LinkFontSymbol(Document* document, FontSymbol* symbol) {
    DocumentFontSymbolRel::Link(document, symbol);
}

// Makes a deep copy: the members of a composite are cloned recursively and appended in the same
// order. The result is neither linked to a document nor given a reference here.
FontSymbol* CloneFontSymbol(GraphicPort* port, Document* source, FontSymbol* symbol) {
    const std::string name(symbol->GetName());
    if (auto* simple = dynamic_cast<SimpleFont*>(symbol))
        return new SimpleFont(name.c_str(), simple->GetGlyph(), std::string(simple->GetFace()).c_str(),
                              simple->GetSize(), simple->GetStyle(), simple->GetXOffset(),
                              simple->GetYOffset(), port);
    // This cast is unchecked; it relies on a symbol that is not a SimpleFont being a
    // CompositeSymbol.
    auto* composite = static_cast<CompositeSymbol*>(symbol);
    auto* copy = new CompositeSymbol(name.c_str());
    for (FontSymbol* member : Children<CompositeSymbolFontSymbolRel>(composite))
        copy->Append(CloneFontSymbol(port, source, member));
    return copy;
}

void SetSymbolCopyDocuments(Document* source, Document* destination) {
    Check(source != nullptr, "source", kDocumentFontSymbolRelFile, 1120);
    Check(destination != nullptr, "dest", kDocumentFontSymbolRelFile, 1121);
    gCopySource = source;
    gCopyDestination = destination;
}

void ForgetSymbolCopyDocuments() {
    gCopySource = nullptr;
    gCopyDestination = nullptr;
}

Document* SymbolCopySource() {
    return gCopySource;
}

Document* SymbolCopyDestination() {
    return gCopyDestination;
}

// Only the name crosses over. If the destination has no symbol of that name, one is built there by
// the default rules, not cloned from the given symbol. The destination must have been set first,
// since AcquireFontSymbol checks for a null document.
FontSymbol* AcquireInCopyDestination(GraphicPort* port, FontSymbol* symbol) {
    return AcquireFontSymbol(port, gCopyDestination, std::string(symbol->GetName()).c_str());
}

// The order of the tests decides the builder, and the first match wins. "Custom" counts anywhere
// in the name and is tested before the prefixes, so "tsCustom", unless it is an early fixed glyph,
// goes to BuildCustomSymbol and not to the time signatures. The comparisons are case-sensitive.
FontSymbol* BuildDefaultSymbol(GraphicPort* port, Document* document, const char* name) {
    if (const FixedGlyph* entry = FindFixedGlyph(name, GlyphGroup::Early))
        return BuildFixedGlyph(port, *entry);
    if (std::strstr(name, "Custom")) return BuildCustomSymbol(port, document, name);
    if (StartsWith(name, "ts")) return BuildTimeSignatureSymbol(port, document, name);
    if (StartsWith(name, "cs")) return BuildKeySignatureSymbol(port, document, name);
    if (StartsWith(name, "#")) return BuildAccidentalSymbol(port, document, name);
    if (StartsWith(name, "G")) return BuildGlyphRowSymbol(port, document, name);
    if (StartsWith(name, "D")) return BuildDynamicsSymbol(port, document, name);
    // Late glyphs are reached only by names that no rule above has taken; a late entry whose name
    // began with "G" or "D" would not be found here.
    if (const FixedGlyph* entry = FindFixedGlyph(name, GlyphGroup::Late))
        return BuildFixedGlyph(port, *entry);
    // No rule knows the name (a damaged or foreign document): the symbol draws nothing.
    return BuildEmptySymbol(name);
}
