#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A pizzicato sign (its glyph comes from the second music font) on a note. On an up-stem note it stands
// centred on the stem line beyond the stem's end; on a down-stem note above the head, from the stem line.
// Registered as "Pizzicato", record of 32 bytes, virtual-table word at 0.
class Pizzicato : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Pizzicato);

public:
    // The glyph is the caller's acquired reference.
    Pizzicato(int32_t xOffset, int32_t yOffset, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph) {}
    explicit Pizzicato(RestoreTag tag) : GlyphNoteAttribute(tag) {}

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;
};

#pragma pack(pop)

template <> struct RecordLayout<Pizzicato> { static_assert(sizeof(Pizzicato) == 32); };
