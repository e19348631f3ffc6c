#pragma once

#include "model/notes/NoteAttribute.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Document;
class FontSymbol;
class Stem;

#pragma pack(push, 2)

// What every note attribute that draws one glyph shares: the glyph (one
// reference of the document's symbol table, released by the code that deletes
// the attribute) and its x and y offsets in thousandths of the staff's line
// space. The attribute is placed every time from its note: the attribute point
// is the note's stem line at the height of its step; each kind turns that point
// into the glyph's drawing point by the stem's direction (PlaceGlyph).
// Record of 32 bytes: glyph at 20, x offset at 24, y offset at 28.
class GlyphNoteAttribute : public NoteAttribute {
public:
    // The values a kind's placement rule reads, all in page units.
    struct Placing {
        int32_t width;      // the glyph's width at the drawing scale
        int32_t stemLength; // the stem's length
        int32_t lineSpace;
        Point at; // the attribute point moved by the stored offsets
        bool up;  // the stem points up
    };

    GlyphNoteAttribute(int32_t xOffset, int32_t yOffset, FontSymbol* glyph);
    explicit GlyphNoteAttribute(RestoreTag tag) : NoteAttribute(tag) {}
    // Clears the glyph pointer; the reference is released by the deleting code.
    ~GlyphNoteAttribute() override;

    Point GetOffset() const override { return Point{_xOffset, _yOffset}; }
    void SetOffset(int32_t x, int32_t y) override;
    FontSymbol* GetGlyph() const override { return _glyph; }
    void SetGlyph(FontSymbol* glyph) override;

    void DrawAt(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y, Stem* stem) override;
    Rect GetBoundsAt(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y,
                     Stem* stem) override;

    NoteAttribute* CloneForNote(GraphicPort* port) override;
    NoteAttribute* CloneToDocument(GraphicPort* port, Document* document) override;

    // With the note-attribute context set (SetNoteAttributeContext): drawing
    // and rectangle at the note's attribute point, in system coordinates.
    void DrawInContext(GraphicPort* port);
    Rect GetBoundsInContext(GraphicPort* port);
    // The rectangle in page units; empty when the attribute has no context or no glyph.
    Rect GetPageBounds(GraphicPort* port);

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // Strictly inside the page rectangle: a click on its edge misses.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

protected:
    // The glyph's drawing point (left ink edge, baseline) for the kind.
    virtual Point PlaceGlyph(const Placing& placing) const = 0;
    // The drawing point from the attribute point; accidentals measure the head instead of the glyph.
    virtual Point DrawingPoint(GraphicPort* port, int32_t scale, int32_t size, Point at, Stem* stem);
    // A new attribute of the same class with these values, unlinked.
    virtual GlyphNoteAttribute* MakeCopy(FontSymbol* glyph) const = 0;
    // The glyph name a copy acquires.
    virtual std::string CopiedGlyphName() const;

private:
    friend struct RecordLayout<GlyphNoteAttribute>;

    // The rectangle at the drawing point alone, before stacking.
    Rect UnstackedBounds(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y, Stem* stem);
    // How far the glyph moves up (negative) or down so that it stands clear of
    // the attributes its note holds before it on the same side.
    int32_t StackShift(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y, Stem* stem);

    FontSymbol* _glyph; // 20
    int32_t _xOffset;   // 24: thousandths of the line space
    int32_t _yOffset;   // 28: thousandths of the line space
};

#pragma pack(pop)

template <> struct RecordLayout<GlyphNoteAttribute> {
    static_assert(sizeof(GlyphNoteAttribute) == 32);
    static_assert(offsetof(GlyphNoteAttribute, _glyph) == 20);
    static_assert(offsetof(GlyphNoteAttribute, _xOffset) == 24);
    static_assert(offsetof(GlyphNoteAttribute, _yOffset) == 28);
};
