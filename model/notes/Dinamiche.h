#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class StaffSymbolPlace;

#pragma pack(push, 2)

// A dynamics mark ("pp", "mf", "sfz" ...): a glyph of the document at x
// (thousandths of the measure's usable width) and y (thousandths of the line
// space below the staff's top line). Its kind is known only through the
// glyph (DynamicsKinds). Registered as "Dinamiche", record of 34 bytes,
// virtual-table word at 0.
class Dinamiche : public StaffMeasureSymbol {
    PERSISTENT_OBJECT(Dinamiche);

public:
    Dinamiche(FontSymbol* glyph, int32_t x, int32_t y) : _glyph(glyph), _x(x), _y(y) {}
    explicit Dinamiche(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    ~Dinamiche() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Draws only on the page that holds the mark's measure.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the glyph's box.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    FontSymbol* GetGlyph() override { return _glyph; }
    void GetOffset(Point& out) override { out = Point{_x, _y}; }
    void SetOffset(int32_t x, int32_t y);
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // Null unless part extraction copies symbols.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;
    // A copy for the clipboard, its glyph acquired in the destination document
    // of the current symbol copy; the caller links it.
    Dinamiche* Clone(GraphicPort* port);

private:
    friend struct RecordLayout<Dinamiche>;

    Rect ContextRect(GraphicPort* port, const StaffSymbolPlace& place);

    FontSymbol* _glyph;     // 20
    int32_t _x;             // 24
    int32_t _y;             // 28
    uint8_t _reserved32[2]; // 32: never written
};

#pragma pack(pop)

template <> struct RecordLayout<Dinamiche> {
    static_assert(sizeof(Dinamiche) == 34);
    static_assert(offsetof(Dinamiche, _glyph) == 20);
    static_assert(offsetof(Dinamiche, _x) == 24);
    static_assert(offsetof(Dinamiche, _y) == 28);
    static_assert(offsetof(Dinamiche, _reserved32) == 32);
};
