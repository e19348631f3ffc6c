/*
 * Keeps a font it only refers to and a text object it owns. The constructor makes the text,
 * SetDefaultText replaces it and the destructor frees it, all through the PreferenceText helpers.
 */
#include "model/structure/preferences/TextPref.h"

#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/PreferenceText.h"

namespace {
constexpr int32_t kTextPrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24, 28};
constexpr FieldSwap kTextPrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(24), Word32(28), Word16(32)};
} // namespace

PERSISTENT_CLASS(TextPref, "TextPref", TextPrefCreator, kTextPrefPointers, kTextPrefSwaps);

TextPref::TextPref(ZunaFont* font, int16_t textKind) : ClassPreferences("TextPref") {
    _font = font;
    _text = NewPreferenceText(" ");
    _textKind = textKind;
}

TextPref::~TextPref() {
    DeletePreferenceText(this, PACKED_FIELD(_text));
    ClearPointer(this, _font);
}

std::span<const BoundedField> TextPref::BoundedFields() const {
    using R = TextPref;
    // Static because the returned span only points at the array, which must outlive the call. The
    // two bounds are inclusive, 17 and 19.
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _textKind, "text kind", {kAllStaves, kPage}),
    };
    return kFields;
}

std::string_view TextPref::GetDefaultText() const {
    return PreferenceTextOf(_text);
}

void TextPref::SetDefaultText(const char* text) {
    ReplacePreferenceText(this, PACKED_FIELD(_text), text);
}
