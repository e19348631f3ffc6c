#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class Stringa;
class ZunaFont;

#pragma pack(push, 2)

// The font, the remembered text and the kind of text of the text tool. The
// text dialog shows and stores them; the text tool places the remembered text
// and inserts nothing while it is a single blank; the fret-diagram dialog
// reads the font. Apply is empty. Record of 34 bytes.
class TextPref : public ClassPreferences {
    PERSISTENT_OBJECT(TextPref);

public:
    // Text kinds: on every staff, on the chosen staff only, on the page.
    static constexpr int16_t kAllStaves = 17;
    static constexpr int16_t kSelectedStaff = 18;
    static constexpr int16_t kPage = 19;

    // Starts with the text " " (one blank).
    TextPref(ZunaFont* font, int16_t textKind);
    explicit TextPref(RestoreTag tag) : ClassPreferences(tag) {}
    // Frees the text; the font reference is dropped, not given back.
    ~TextPref() override;

    // A new document's: "Times New Roman" 189, every staff.
    static TextPref* NewDocumentRecord(ZunaFont* font) { return new TextPref(font, kAllStaves); }

    // The bounded fields: a text kind other than 17 to 19 is refused on loading.
    std::span<const BoundedField> BoundedFields() const override;

    ZunaFont* GetFont() const { return _font; }
    void SetFont(ZunaFont* font) { ReplaceFont(PACKED_FIELD(_font), font); }
    int16_t GetTextKind() const { return _textKind; }
    void SetTextKind(int32_t kind) { Store(PACKED_FIELD(_textKind), kind); }
    std::string_view GetDefaultText() const;
    void SetDefaultText(const char* text);

private:
    ZunaFont* _font;   // 24
    Stringa* _text;    // 28: owned
    int16_t _textKind; // 32
};

#pragma pack(pop)

template <> struct RecordLayout<TextPref> {
    static_assert(sizeof(TextPref) == 34);
    static_assert(offsetof(TextPref, _font) == 24 && offsetof(TextPref, _text) == 28 &&
                  offsetof(TextPref, _textKind) == 32);
};
