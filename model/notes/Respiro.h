#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A breath mark on a note. On an up-stem note it stands centred on the stem line
// beyond the stem's end; on a down-stem note above the head, from the stem line.
// A slur ending at the note would run through it there: the mark then rises
// until it stands clear above the slur's curve.
// Registered as "Respiro", record of 32 bytes, virtual-table word at 0.
class Respiro : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Respiro);

public:
    // The glyph is the caller's acquired reference.
    Respiro(int32_t xOffset, int32_t yOffset, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph) {}
    explicit Respiro(RestoreTag tag) : GlyphNoteAttribute(tag) {}

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    Point DrawingPoint(GraphicPort* port, int32_t scale, int32_t size, Point at, Stem* stem) override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;
};

#pragma pack(pop)

template <> struct RecordLayout<Respiro> { static_assert(sizeof(Respiro) == 32); };
