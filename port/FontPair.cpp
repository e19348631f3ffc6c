/*
 * Holds a pair of names as private heap copies, so the caller's strings may go away after
 * construction. The copies come from malloc and must be released with free, as the destructor and
 * SetSystemName do.
 */
#include "port/FontPair.h"

#include "platform/AssertFailed.h"

#include <cstdlib>
#include <cstring>

namespace {
char* CopyName(const char* name) {
    std::size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) std::memcpy(copy, name, length + 1);
    return copy;
}
} // namespace

FontPair::FontPair(const char* fontDoc, const char* fontSys) {
    Check(fontDoc && fontSys, "fontDoc && fontSys", "FontList", 26);
    docFontName = CopyName(fontDoc);
    sysFontName = CopyName(fontSys);
    Check(docFontName && sysFontName, "docFontName && sysFontName", "FontList", 29);
}

FontPair::~FontPair() {
    std::free(docFontName);
    std::free(sysFontName);
}

void FontPair::SetSystemName(const char* name) {
    // Copying before freeing lets the argument be this pair's current system name.
    char* copy = CopyName(name);
    Check(copy != nullptr, "sysFontName", "FontList", 44);
    std::free(sysFontName);
    sysFontName = copy;
}
