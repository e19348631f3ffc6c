#include "model/structure/preferences/ClassPreferences.h"

#include "model/structure/preferences/BoundedField.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "platform/AssertFailed.h"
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
} // namespace

bool ClassPreferences::IsValid() const {
    return AllFieldsLegal(this, BoundedFields());
}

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

void ClassPreferences::ReplaceFontGuarded(PackedField<ZunaFont*> field, ZunaFont* font) {
    ZunaFont* held = field.Get();
    if (font == held) return;
    MemoryManager::Touch(this);
    if (held) DocumentFontRel::ReleaseFont(held);
    field.Set(font);
}

// A record of a sound document always holds a font here; one read from a
// damaged file may not, and then there is nothing to give back.
void ClassPreferences::ReplaceFont(PackedField<ZunaFont*> field, ZunaFont* font) {
    MemoryManager::Touch(this);
    if (ZunaFont* held = field.Get()) DocumentFontRel::ReleaseFont(held);
    field.Set(font);
}
