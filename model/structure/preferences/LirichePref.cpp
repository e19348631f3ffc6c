/*
 * Holds the lyrics font and text of a document, and stores the choices of the lyrics dialog into
 * that record as one edit.
 */
#include "model/structure/preferences/LirichePref.h"

#include "model/structure/preferences/PreferenceText.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {
// Both the font at 24 and the owned text at 28 are pointers, so each is listed here and again as a
// 32-bit word in the swaps.
constexpr int32_t kLirichePrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24, 28};
constexpr FieldSwap kLirichePrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(LirichePref, "LirichePref", LirichePrefCreator, kLirichePrefPointers, kLirichePrefSwaps);

LirichePref::LirichePref(ZunaFont* font) : ClassPreferences("LirichePref") {
    _font = font;
    _text = NewPreferenceText(" ");
}

LirichePref::~LirichePref() {
    DeletePreferenceText(this, PACKED_FIELD(_text));
    ClearPointer(this, _font);
}

std::string_view LirichePref::GetText() const {
    return PreferenceTextOf(_text);
}

void LirichePref::SetText(const char* text) {
    ReplacePreferenceText(this, PACKED_FIELD(_text), text);
}

void StoreLyricsPreferences(GraphicPort* port, Document* document, const char* face, int32_t size,
                            int8_t style, const char* text) {
    // The null test must come first, since the second test reads the first character. The blank is
    // the same text a new record starts with.
    if (!text || !*text) text = " ";
    // The font is acquired inside the edit as well, so that it and the two record changes belong
    // to the same step.
    MemoryManager::Instance()->BeginEdit();
    ZunaFont* font = DocumentFontRel::AcquireFont(port, document, face, size, style);
    auto* record = DocumentPreferencesRel::Get<LirichePref>(document);
    record->SetFont(font);
    record->SetText(text);
    MemoryManager::Instance()->EndEdit();
}
