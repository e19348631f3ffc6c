#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A fingering digit, 0 to 9 in its kind byte (the fermata, 0 to 5 does not enter the placement) on a note. On
// an up-stem note it stands centred on the stem line beyond the stem's end; on a down-stem note above the
// head, from the stem line. Registered as "Corona", record of 34 bytes, virtual-table word at 0.
class Corona : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Corona);

public:
    // The glyph is the caller's acquired reference.
    Corona(int32_t xOffset, int32_t yOffset, uint8_t kind, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph), _kind(kind), _filler(0) {}
    explicit Corona(RestoreTag tag) : GlyphNoteAttribute(tag) {}

    uint8_t GetKind() const { return _kind; }

    // Kinds 0, 2 and 4 are the upper fermatas.
    bool IsUpper() const;

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;

private:
    friend struct RecordLayout<Corona>;

    uint8_t _kind;   // 32: the fermata, 0 to 5
    uint8_t _filler; // 33
};

#pragma pack(pop)

template <> struct RecordLayout<Corona> {
    static_assert(sizeof(Corona) == 34);
    static_assert(offsetof(Corona, _kind) == 32);
    static_assert(offsetof(Corona, _filler) == 33);
};
