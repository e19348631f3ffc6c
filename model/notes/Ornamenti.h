#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A small accidental standing over a note as part of an ornament ("#" names
// with the letter "O"). On an up-stem note it stands centred on the stem line
// beyond the stem's end; on a down-stem note above the head, from the stem line.
// Registered as "Ornamenti", record of 32 bytes, virtual-table word at 0.
class Ornamenti : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Ornamenti);

public:
    // The glyph is the caller's acquired reference.
    Ornamenti(int32_t xOffset, int32_t yOffset, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph) {}
    explicit Ornamenti(RestoreTag tag) : GlyphNoteAttribute(tag) {}

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;
};

#pragma pack(pop)

template <> struct RecordLayout<Ornamenti> { static_assert(sizeof(Ornamenti) == 32); };
