#pragma once

#include "model/notes/Claf.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;
class StaffSymbolPlace;

#pragma pack(push, 2)

// A clef change inside a measure: at its x in thousandths of the usable
// measure width, drawn at its own size (the clef-change insertion stores 80).
// Its rectangle is the glyph box at full size, or at its own size when that is
// larger, so it covers what is drawn and a click near the small glyph picks
// it. Registered as "MovingClaf", record of 38 bytes, virtual-table word at 0.
class MovingClaf : public Claf {
    PERSISTENT_OBJECT(MovingClaf);

public:
    MovingClaf() = default;
    explicit MovingClaf(RestoreTag tag) : Claf(tag) {}
    MovingClaf(FontSymbol* glyph, uint8_t kind, uint8_t secondByte, int32_t size, int32_t x, int32_t y)
        : Claf(glyph, kind, secondByte, x, y), _size(size) {}
    ~MovingClaf() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the rectangle.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    int32_t GetScale() override { return _size; }
    // The glyph at its x in the measure and its y from the reference (the
    // staff's bottom line), at its own size.
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // Always copied, the glyph acquired by name in the target document: the
    // notes after it are read under it.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;

    int32_t _size; // 34: percent

private:
    // The rectangle in context coordinates; empty without a glyph.
    Rect ContextRect(GraphicPort* port, const StaffSymbolPlace& place);
};

#pragma pack(pop)

static_assert(sizeof(MovingClaf) == 38);
static_assert(offsetof(MovingClaf, _size) == 34);
