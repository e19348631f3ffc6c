#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class Document;
class GraphicPort;
class Stringa;
class ZunaFont;

#pragma pack(push, 2)

// The font and the last text of the lyrics tool. Lyrics insertion and the
// lyrics dialog read both; the dialog's OK stores them. Apply is empty.
// Record of 32 bytes.
class LirichePref : public ClassPreferences {
    PERSISTENT_OBJECT(LirichePref);

public:
    // Starts with the text " " (one blank).
    explicit LirichePref(ZunaFont* font);
    explicit LirichePref(RestoreTag tag) : ClassPreferences(tag) {}
    // Frees the text; the font reference is dropped, not given back.
    ~LirichePref() override;

    ZunaFont* GetFont() const { return _font; }
    void SetFont(ZunaFont* font) { ReplaceFont(PACKED_FIELD(_font), font); }
    std::string_view GetText() const;
    void SetText(const char* text);

private:
    ZunaFont* _font; // 24
    Stringa* _text;  // 28: owned
};

#pragma pack(pop)

template <> struct RecordLayout<LirichePref> {
    static_assert(sizeof(LirichePref) == 32);
    static_assert(offsetof(LirichePref, _font) == 24 && offsetof(LirichePref, _text) == 28);
};

// The lyrics dialog's OK: in one edit step, acquires the chosen font in the
// lyrics document and stores it and the text (an empty text as " ") into the
// document's LirichePref. Nothing to apply: lyrics insertion reads the record.
void StoreLyricsPreferences(GraphicPort* port, Document* document, const char* face, int32_t size,
                            int8_t style, const char* text);
