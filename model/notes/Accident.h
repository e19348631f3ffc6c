#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 2)

// An accidental before a note head. Its kind is carried by its glyph's name
// ("#" names: AccidentalKinds). It stands on the note's line or space, left of
// the head by the accidental-to-note gap: from the stem line for a down stem,
// from the head's left edge for an up stem (whose stem line is the head's
// right edge); its x offset spaces the accidentals of a chord. A copy always
// carries a current "#" name, whatever older form its source had.
// Registered as "Accident", record of 32 bytes, virtual-table word at 0.
class Accident : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Accident);

public:
    // The glyph is the caller's acquired reference.
    Accident(int32_t xOffset, int32_t yOffset, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph) {}
    explicit Accident(RestoreTag tag) : GlyphNoteAttribute(tag) {}

protected:
    Point PlaceGlyph(const Placing& placing) const override { return placing.at; }
    Point DrawingPoint(GraphicPort* port, int32_t scale, int32_t size, Point at, Stem* stem) override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;
    std::string CopiedGlyphName() const override;
};

#pragma pack(pop)

template <> struct RecordLayout<Accident> { static_assert(sizeof(Accident) == 32); };
