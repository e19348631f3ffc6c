/*
 * Keeps the font substitutions as a singly linked list sorted by document name. Lookup answers
 * from it, ParseMultiString and WriteMultiString convert it from and to a flat byte form, and
 * CollectDocumentFonts fills it through an installed callback that receives the list. The list
 * owns its pairs, so pointers from Add, First or Lookup into the table must not be used after
 * Clear.
 */
#include "port/FontList.h"
#include "platform/HookSlots.h"

#include "platform/AssertFailed.h"
#include "platform/ProgramFaces.h"
#include "platform/gdi/Windows1252.h"
#include "port/FontPair.h"

#include <cstring>
#include <string>

FontList::~FontList() {
    Clear();
}

FontList& FontList::Instance() {
    static FontList list;
    return list;
}

// Inserts without looking for duplicates; callers that need unique names ask Contains first. An
// equal name would go in front of the existing one and hide it from Lookup.
FontPair* FontList::Add(const char* docFontName, const char* sysFontName) {
    auto* pair = new FontPair(docFontName, sysFontName);
    // Walking the address of the link rather than the node lets one assignment insert at the head,
    // in the middle or at the end.
    FontPair** link = &_first;
    while (*link && std::strcmp((*link)->docFontName, docFontName) < 0)
        link = &(*link)->next;
    pair->next = *link;
    *link = pair;
    return pair;
}

bool FontList::Contains(const char* docFontName) const {
    for (FontPair* pair = _first; pair; pair = pair->next)
        if (std::strcmp(pair->docFontName, docFontName) == 0) return true;
    return false;
}

int FontList::Count() const {
    int count = 0;
    for (FontPair* pair = _first; pair; pair = pair->next)
        ++count;
    return count;
}

int FontList::GetMultiStringSize() const {
    // Starts at 1 for the closing NUL. A single pair "Arial" and "?" takes 5 + 1 + 2 bytes more, 9
    // in all.
    int size = 1;
    for (FontPair* pair = _first; pair; pair = pair->next)
        size += static_cast<int>(std::strlen(pair->docFontName) + std::strlen(pair->sysFontName) + 2);
    return size;
}

const char* FontList::Lookup(const char* faceName) const {
    for (FontPair* pair = _first; pair; pair = pair->next) {
        if (std::strcmp(pair->docFontName, faceName) == 0)
            return std::strcmp(pair->sysFontName, "?") == 0 ? faceName : pair->sysFontName;
    }
    return faceName;
}

void FontList::Clear() {
    while (_first) {
        // The link is read before the pair holding it is freed.
        FontPair* next = _first->next;
        delete _first;
        _first = next;
    }
}

namespace {
// The NUL-terminated string at `at`, or false when no NUL comes before `end`.
bool ReadBoundedString(const char*& at, const char* end, std::string& out) {
    const void* nul = std::memchr(at, '\0', static_cast<std::size_t>(end - at));
    if (!nul) return false;
    out.assign(at, static_cast<const char*>(nul));
    at = static_cast<const char*>(nul) + 1;
    return true;
}
} // namespace

// Adds to what the table already holds and does not clear it. A pair that is cut off or has an
// empty system name ends the parsing, while the pairs read before it stay.
void FontList::ParseMultiString(const char* value, std::size_t size) {
    const char* at = value;
    const char* end = value + size;
    std::string docName, sysName;
    while (at < end && *at != '\0') {
        if (!ReadBoundedString(at, end, docName) || !ReadBoundedString(at, end, sysName) || sysName.empty())
            return;
        // A face stored twice (a hand-edited or damaged value) keeps its first
        // pair: the table holds each document face once.
        if (!Contains(docName.c_str())) Add(docName.c_str(), sysName.c_str());
    }
}

bool FontList::WriteMultiString(char* buffer, std::size_t size) const {
    if (size < static_cast<std::size_t>(GetMultiStringSize())) return false;
    // Zeroing the whole buffer also supplies the final NUL, which the loop does not write.
    std::memset(buffer, 0, size);
    char* at = buffer;
    for (FontPair* pair = _first; pair; pair = pair->next) {
        std::size_t doc = std::strlen(pair->docFontName) + 1;
        std::memcpy(at, pair->docFontName, doc);
        at += doc;
        std::size_t sys = std::strlen(pair->sysFontName) + 1;
        std::memcpy(at, pair->sysFontName, sys);
        at += sys;
    }
    return true;
}

namespace {
FontList::DocumentFontsCollector gDocumentFontsCollector = nullptr;
// The test runs when the registered function is called, so it sees a collector installed later.
[[maybe_unused]] const bool kSlotInFontList = HookSlots::Register(
    "FontList document fonts collector", [] { return gDocumentFontsCollector != nullptr; });
} // namespace

void FontList::InstallDocumentFontsCollector(DocumentFontsCollector collector) {
    gDocumentFontsCollector = collector;
}

void FontList::CollectDocumentFonts() {
    Check(gDocumentFontsCollector != nullptr, "DocumentFontsCollector", "FontList", __LINE__);
    gDocumentFontsCollector(*this);
}

void FontList::AddFace(std::string_view face) {
    // An empty name would end the stored form early and lose every later pair.
    if (face.empty()) return;
    // The view need not end in a NUL, but the comparisons and copies below rely on one.
    const std::string name(face);
    if (Contains(name.c_str())) return;
    FontPair* pair = Add(name.c_str(), "?");
    // The faces the program brings, exactly that name, case and all: what the
    // host has installed decides nothing.
    if (ProgramFaces::Contains(gdi::TextFromWindows1252(name.c_str(), int(name.size()))))
        pair->SetSystemName(name.c_str());
}
