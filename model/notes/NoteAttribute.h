#pragma once

#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Document;
class FontSymbol;
class Stem;

#pragma pack(push, 2)

// The base of the attributes of a note (accidentals, articulations, bowings,
// ornaments, fermatas, fingerings, tie marks): a drawable object that belongs
// to one note head through GenericNoteAttributeRel and is placed from its
// note and stem every time it is drawn. Record of 20 bytes, virtual-table
// word at 0; the members' fields start at 20. The operations below do
// nothing here: the kinds that draw a glyph override them
// (GlyphNoteAttribute), a tie mark keeps these answers (no offset, no glyph,
// empty bounds).
class NoteAttribute : public DrawPatch {
public:
    NoteAttribute() {}
    explicit NoteAttribute(RestoreTag tag) : DrawPatch(tag) {}
    // Releases the link words; the attribute must be unlinked before.
    ~NoteAttribute() override;

    // A copy of the same class for another note of the current document: glyph
    // acquired in the destination of the current symbol copy; unlinked.
    virtual NoteAttribute* CloneForNote(GraphicPort*) { return nullptr; }
    // The same with the glyph acquired in `document` (part extraction).
    virtual NoteAttribute* CloneToDocument(GraphicPort*, Document*) { return nullptr; }
    // Offsets in thousandths of the staff's line space, y positive downward.
    virtual Point GetOffset() const { return Point{0, 0}; }
    virtual void SetOffset(int32_t, int32_t) {}
    virtual FontSymbol* GetGlyph() const { return nullptr; }
    // Stores the glyph without touching any reference count: the caller balances them.
    virtual void SetGlyph(FontSymbol*) {}
    // Places and draws the glyph for a note whose attribute point is (x, y),
    // line space `size`, on `stem`; `scale` (percent) enters the glyph's width only.
    virtual void DrawAt(GraphicPort*, int32_t /*scale*/, int32_t /*size*/, int32_t /*x*/, int32_t /*y*/,
                        Stem*) {}
    // The rectangle DrawAt covers with the same arguments, in the same coordinates.
    virtual Rect GetBoundsAt(GraphicPort*, int32_t, int32_t, int32_t, int32_t, Stem*) {
        return Rect{0, 0, 0, 0};
    }

    Bot2T<NoteAttribute, 35, 3> _note; // 4: member: note (GenericNoteAttributeRel)
    uint8_t _reserved12[8];            // 12: never written
};

#pragma pack(pop)

ROLE_MEMBER(NoteAttribute, _note);

static_assert(sizeof(NoteAttribute) == 20);
static_assert(offsetof(NoteAttribute, _note) == 4);
static_assert(offsetof(NoteAttribute, _reserved12) == 12);
