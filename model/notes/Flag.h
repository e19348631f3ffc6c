#pragma once

#include "model/notes/BeamSymbolAttribute.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Document;
class FontSymbol;
class GraphicPort;

#pragma pack(push, 2)

// The flag of an unbeamed stem: a glyph of the document named for the value
// and the stem's direction ("8\xA1up", "16\xA1down", "Grace8\xA1up"). The
// glyph is shared with the document and released by whoever removes the flag.
// Registered as "Flag", record of 24 bytes, virtual-table word at 0.
class Flag : public BeamSymbolAttribute {
    PERSISTENT_OBJECT(Flag);

public:
    explicit Flag(FontSymbol* glyph) : _glyph(glyph) {}
    explicit Flag(RestoreTag tag) : BeamSymbolAttribute(tag) {}
    ~Flag() override;

    FontSymbol* GetGlyph() const { return _glyph; }
    void SetGlyph(FontSymbol* glyph) { SetField(this, _glyph, glyph); }
    // A copy with the glyph acquired by name in the destination document of
    // the current symbol copy; the caller links it.
    Flag* Clone(GraphicPort* port);
    // The same with the glyph acquired in the given document.
    Flag* CloneToDocument(GraphicPort* port, Document* document);

    // Draws the glyph at size 100 with its left edge at x (thousandths of the
    // usable width) and its origin at y, with the current pen.
    void Draw(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace, int32_t measureLeft,
              int32_t measureWidth, int32_t headerWidth);
    // The rectangle that Draw paints at the same arguments; empty without a glyph.
    Rect GetFlagBounds(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace, int32_t measureLeft,
                       int32_t measureWidth, int32_t headerWidth);

    // The name of the flag glyph for a value code and direction: "Grace" for a
    // grace chord, the value part, then "up" or "down". Empty for the values
    // without a flag.
    static std::string GlyphName(uint8_t valueCode, bool up, bool grace);
    // The flag's glyph name with its last "up" or "down" turned to the given
    // direction; the name as it is when it already points that way or names neither.
    static std::string NameForDirection(std::string_view name, bool up);
    // Inside an edit step: gives the flag the glyph of its name turned to the
    // given direction, acquired in the document, and releases the old one.
    // Nothing changes when the name already points that way.
    void MatchDirection(GraphicPort* port, Document* document, bool up);

private:
    friend struct RecordLayout<Flag>;

    // How far the glyph is moved along the stem so that its ink starts at the
    // stem end (its bounds at the origin given).
    int32_t EndShift(const Rect& glyphBounds) const;

    uint8_t _reserved12[4]; // 12: zero
    FontSymbol* _glyph;     // 16
    int32_t _value20;       // 20: zero
};

#pragma pack(pop)

template <> struct RecordLayout<Flag> {
    static_assert(sizeof(Flag) == 24);
    static_assert(offsetof(Flag, _reserved12) == 12);
    static_assert(offsetof(Flag, _glyph) == 16);
    static_assert(offsetof(Flag, _value20) == 20);
};
