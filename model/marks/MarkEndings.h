#pragma once

#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Document;

#pragma pack(push, 2)

// An anchor of a repeat ending in one measure: a measure symbol at x 0 with
// no place or drawing of its own, whose drawable part hands drawing, bounds
// and hit tests to its ending. Registered as "MarkEndings", record of 24
// bytes, virtual-table words at 0 and 12.
class MarkEndings : public MeasureSymbol, public DrawPatch {
    PERSISTENT_OBJECT(MarkEndings);

public:
    MarkEndings() {}
    explicit MarkEndings(RestoreTag tag) : MeasureSymbol(tag), DrawPatch(tag) {}
    // Releases the link words, the ending's first.
    ~MarkEndings() override;

    int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate) override;
    // The empty rectangle: an anchor has no extent of its own.
    Rect GetBounds() const { return Rect{0, 0, 0, 0}; }
    // A new anchor with empty links.
    MarkEndings* CloneToDocument(Document* document) const;

    // Sets the measure context; unless an anchor of the same ending is
    // already in the sheet, the rectangles of every piece of the ending on the page.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Sets the context and draws the whole ending; an anchor without its
    // ending is a consistency failure ("end").
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside a piece of the ending on the page.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    Bot2T<MarkEndings, 44, 3> _spanner; // 16: member: ending (EndingsMarkEndingsRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkEndings, _spanner);

static_assert(sizeof(MarkEndings) == 24);
static_assert(offsetof(MarkEndings, _spanner) == 16);
