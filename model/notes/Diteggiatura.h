#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A fingering digit on a note, 0 to 9 in its kind byte (the digit does not
// enter the placement). On an up-stem note it stands centred on the stem line
// beyond the stem's end; on a down-stem note above the head, from the stem line.
// Registered as "Diteggiatura", record of 34 bytes, virtual-table word at 0.
class Diteggiatura : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Diteggiatura);

public:
    // The glyph is the caller's acquired reference.
    Diteggiatura(int32_t xOffset, int32_t yOffset, uint8_t kind, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph), _kind(kind), _filler(0) {}
    explicit Diteggiatura(RestoreTag tag) : GlyphNoteAttribute(tag) {}

    uint8_t GetKind() const { return _kind; }

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;

private:
    friend struct RecordLayout<Diteggiatura>;

    uint8_t _kind;   // 32: the digit
    uint8_t _filler; // 33
};

#pragma pack(pop)

template <> struct RecordLayout<Diteggiatura> {
    static_assert(sizeof(Diteggiatura) == 34);
    static_assert(offsetof(Diteggiatura, _kind) == 32);
    static_assert(offsetof(Diteggiatura, _filler) == 33);
};
