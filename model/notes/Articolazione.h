#pragma once

#include "model/notes/GlyphNoteAttribute.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A fingering digit, 0 to 9 in its kind byte (the articulation, 0 to 13 does not enter the placement) on a
// note. On an up-stem note it stands centred on the stem line beyond the stem's end; on a down-stem note
// above the head, from the stem line. Registered as "Articolazione", record of 34 bytes, virtual-table word
// at 0.
class Articolazione : public GlyphNoteAttribute {
    PERSISTENT_OBJECT(Articolazione);

public:
    // The glyph is the caller's acquired reference.
    Articolazione(int32_t xOffset, int32_t yOffset, uint8_t kind, FontSymbol* glyph)
        : GlyphNoteAttribute(xOffset, yOffset, glyph), _kind(kind), _filler(0) {}
    explicit Articolazione(RestoreTag tag) : GlyphNoteAttribute(tag) {}

    uint8_t GetKind() const { return _kind; }

    static constexpr uint8_t kStaccato = 3;

protected:
    Point PlaceGlyph(const Placing& placing) const override;
    GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const override;

private:
    friend struct RecordLayout<Articolazione>;

    uint8_t _kind;   // 32: the articulation, 0 to 13
    uint8_t _filler; // 33
};

#pragma pack(pop)

template <> struct RecordLayout<Articolazione> {
    static_assert(sizeof(Articolazione) == 34);
    static_assert(offsetof(Articolazione, _kind) == 32);
    static_assert(offsetof(Articolazione, _filler) == 33);
};
