#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A snap pizzicato in its lower form on a note. On an up-stem note it stands centred on the stem line
// beyond the stem's end; on a down-stem note above the head, from the stem line.
// Registered as "BartokInf", record of 32 bytes, virtual-table word at 0.
class BartokInf : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(BartokInf);

public:
    // The glyph is the caller's acquired reference.
    BartokInf(int32_t xOffset, int32_t yOffset, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph) {}
    explicit BartokInf(RestoreTag tag) : GlyphNoteAttribute(tag) {}

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;
};

#pragma pack(pop)

template <> struct RecordLayout<BartokInf> { static_assert(sizeof(BartokInf) == 32); };
