/*
 * Holds a font reference and an owned text as one persistent preference record. The constructor
 * sets both, SetText swaps the text, and the destructor gives them up.
 */
#include "model/structure/LirichePref.h"

#include "model/structure/PreferenceText.h"

namespace {
// Offsets 24 and 28 extend the base class's lists as pointers here and as 32-bit words in kSwaps,
// so a layout change has to touch both tables.
constexpr int32_t kPointers[] = {CLASS_PREFERENCES_POINTERS, 24, 28};
constexpr FieldSwap kSwaps[] = {CLASS_PREFERENCES_SWAPS, Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(LirichePref, "LirichePref", LirichePrefCreator, kPointers, kSwaps);

LirichePref::LirichePref(ZunaFont* font) : ClassPreferences("LirichePref") {
    _font = font;
    // The text starts as one space, not as an empty string.
    _text = NewPreferenceText(" ");
}

LirichePref::~LirichePref() {
    // The text is deleted with the record, while the font pointer is just cleared.
    DeletePreferenceText(this, _text);
    ClearPointer(this, _font);
}

// The view owns no characters, so fetch it again after SetText.
std::string_view LirichePref::GetText() const {
    return PreferenceTextOf(_text);
}

void LirichePref::SetText(const char* text) {
    ReplacePreferenceText(this, _text, text);
}
