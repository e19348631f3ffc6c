#include "model/structure/ClassPreferences.h"

#include "store/AssertFailed.h"
#include "store/MemoryManager.h"

#include <cstring>

namespace {
// A pool copy of a text with its terminating 0, owned by the record. The
// owned-text class copies its texts the same way; the class name lies inside
// the record as that class's one word.
char* PoolCopyOf(const char* text) {
    Check(text != nullptr, "s", "ClassPreferences", 13);
    std::size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemoryManager::AllocateRaw(static_cast<uint32_t>(length)));
    Check(copy != nullptr, "copy", "ClassPreferences", 16);
    std::memcpy(copy, text, length);
    return copy;
}

// Gives a held text font back to its document. The text fonts are shared with
// a count that the document's font relation keeps; until that relation can
// release a font, a record cannot let go of one it holds.
void ReleaseFont(ZunaFont*) {
    Check(false, "DocumentFontRel::ReleaseFont", "ClassPreferences", 25);
}
} // namespace

ClassPreferences::ClassPreferences(const char* className) {
    _className._text = PoolCopyOf(className);
}

ClassPreferences::~ClassPreferences() {
    if (char* text = _className._text) {
        MemoryManager::Touch(text);
        MemoryManager::Free(text);
        SetField(this, _className._text, nullptr);
    }
    ReleaseLinks(_document);
}

void ClassPreferences::ReplaceFontGuarded(ZunaFont*& field, ZunaFont* font) {
    if (font == field) return;
    MemoryManager::Touch(this);
    if (field) ReleaseFont(field);
    field = font;
}

void ClassPreferences::ReplaceFont(ZunaFont*& field, ZunaFont* font) {
    MemoryManager::Touch(this);
    ReleaseFont(field);
    field = font;
}
