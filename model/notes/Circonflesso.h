#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A circumflex accent on a note. On an up-stem note it stands centred on the stem line
// beyond the stem's end; on a down-stem note above the head, from the stem line.
// Registered as "Circonflesso", record of 32 bytes, virtual-table word at 0.
class Circonflesso : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Circonflesso);

public:
    // The glyph is the caller's acquired reference.
    Circonflesso(int32_t xOffset, int32_t yOffset, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph) {}
    explicit Circonflesso(RestoreTag tag) : GlyphNoteAttribute(tag) {}

    // Met by every region: a circumflex is always taken by a region selection.
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return true; }

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;
};

#pragma pack(pop)

template <> struct RecordLayout<Circonflesso> { static_assert(sizeof(Circonflesso) == 32); };
