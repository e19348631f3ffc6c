#pragma once

#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Document;
class GraphicPort;
class Stringa;
class ZunaFont;

#pragma pack(push, 2)

// The words and font of a text: page texts, staff texts and lyrics keep
// theirs in one. It owns its words and holds one reference to a text font of
// its document (DocumentFontRel). A carriage return ends a line; a line feed
// right after it belongs to the line break. The words are walked where they
// lie, bounded by their pool block, whatever their length. A text without a
// font (a damaged file) draws nothing and measures empty. Registered as
// "GenericText", record of 14 bytes, virtual-table word at 0.
class GenericText {
    PERSISTENT_OBJECT(GenericText);

public:
    // The font is the caller's acquired reference; a copy of the words is made.
    GenericText(ZunaFont* font, const char* text);
    explicit GenericText(RestoreTag) {}
    // Gives back the font reference if it is still held, frees the words.
    virtual ~GenericText();

    ZunaFont* GetFont() const { return _font; }
    int32_t GetScale() const { return kScale; }
    // The words (empty when there are none).
    std::string_view GetText() const;
    // Gives back the font reference and forgets the font; nothing when there is none.
    void ReleaseFont();
    // A new text with the same words and a font like this one's (face, size,
    // style) acquired in the document; no font when this one has none.
    GenericText* CloneToDocument(GraphicPort* port, Document* document) const;

    // The lines of a text: a carriage return ends a line and a line feed right
    // after it is skipped; the text's end ends the last line, which is empty
    // after a final carriage return.
    static std::vector<std::string> Lines(std::string_view text);

    // Draws the lines with the first baseline at (x, y), each next one the
    // text's height above the baseline plus 100 lower, in the font at
    // `percentage` of its size.
    void DrawAt(GraphicPort* port, int32_t x, int32_t y, int32_t percentage);
    // The rectangle of DrawAt: from x to x + the widest line's width, from
    // the text's height above the first baseline to that height below the
    // last one, and wherever the lines' glyphs ink beyond (a small or italic
    // font may ink past the width and left of x, an accent or a tail above
    // or below), as the port measures the lines drawn. Empty without a font.
    Rect Bounds(GraphicPort* port, int32_t x, int32_t y, int32_t percentage);
    // The ink of one line drawn with its pen at (x, y) in the font the port
    // has selected, in page units; empty for an empty line.
    static Rect LineInk(GraphicPort* port, const std::string& line, int32_t x, int32_t y);

    static constexpr int32_t kScale = 100;
    // Added to the text's height above the baseline between two baselines.
    static constexpr int32_t kLineGap = 100;

private:
    friend struct RecordLayout<GenericText>;

    ZunaFont* _font;        // 4: one reference
    Stringa* _text;         // 8: owned
    uint8_t _reserved12[2]; // 12: never written
};

#pragma pack(pop)

template <> struct RecordLayout<GenericText> {
    static_assert(sizeof(GenericText) == 14);
    static_assert(offsetof(GenericText, _font) == 4);
    static_assert(offsetof(GenericText, _text) == 8);
    static_assert(offsetof(GenericText, _reserved12) == 12);
};
