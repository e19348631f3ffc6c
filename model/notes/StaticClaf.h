#pragma once

#include "model/notes/Claf.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// The clef that opens a staff line: at the clef offset from the measure's left
// edge (plus its stored x, 0 as created), drawn at full size. It cannot be
// picked by a click; it is repainted with its measure. Registered as
// "StaticClaf", record of 34 bytes, virtual-table word at 0.
class StaticClaf : public Claf {
    PERSISTENT_OBJECT(StaticClaf);

public:
    StaticClaf() = default;
    explicit StaticClaf(RestoreTag tag) : Claf(tag) {}
    StaticClaf(FontSymbol* glyph, uint8_t kind, uint8_t secondByte, int32_t x, int32_t y)
        : Claf(glyph, kind, secondByte, x, y) {}
    ~StaticClaf() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    int32_t GetScale() override { return kFullSize; }
    // The glyph at (measureLeft, reference + y line spaces / 100): the caller
    // gives the clef's x; the stored x and the line count play no part.
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // Always copied, the glyph acquired by name in the target document.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;

private:
    // The glyph's origin in context coordinates; false when the staff cannot place it.
    bool Origin(GraphicPort* port, int32_t& x, int32_t& y, int32_t& lineSpace);
};

#pragma pack(pop)

static_assert(sizeof(StaticClaf) == 34);
