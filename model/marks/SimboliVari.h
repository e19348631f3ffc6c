#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class StaffSymbolPlace;

#pragma pack(push, 2)

// A free music-font symbol on one staff in one measure (a repeat sign, an
// arrow, a pedal sign, a glissando, a mallet, a trill note, the coda sign):
// a glyph of the document whose left ink edge stands at x (thousandths of
// the measure's usable width) and whose baseline stands at y (thousandths of
// the line space below the staff's top line). Registered as "SimboliVari",
// record of 34 bytes, virtual-table word at 0.
class SimboliVari : public StaffMeasureSymbol {
    PERSISTENT_OBJECT(SimboliVari);

public:
    // The glyph is the caller's acquired reference.
    SimboliVari(FontSymbol* glyph, int32_t x, int32_t y) : _glyph(glyph), _x(x), _y(y) {}
    explicit SimboliVari(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    // Forgets the glyph (ReleaseGlyph gives its reference back first) and
    // releases the link words.
    ~SimboliVari() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Draws whatever page is asked: the symbol's own.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the glyph's box.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    FontSymbol* GetGlyph() override { return _glyph; }
    void GetOffset(Point& out) override { out = Point{_x, _y}; }
    void SetOffset(int32_t x, int32_t y);
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // Null unless part extraction copies symbols; the glyph acquired by name there.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;

    // Gives the glyph's reference back to the document's symbol table and
    // forgets the glyph: what deleting the symbol does first.
    void ReleaseGlyph(Document* document);

    // The stored position of a context point, as the symbol tool takes it from
    // a click: x = 1000 / usable width × (point x − measure left − header),
    // truncated; y in thousandths of the line space below the top line,
    // truncated. False for a measure without usable width or a staff without
    // line space: nothing is placed there.
    static bool StoredPointAt(const StaffSymbolPlace& place, Point point, Point& stored);

private:
    friend struct RecordLayout<SimboliVari>;

    Rect ContextRect(GraphicPort* port, const StaffSymbolPlace& place);

    FontSymbol* _glyph;     // 20
    int32_t _x;             // 24
    int32_t _y;             // 28
    uint8_t _reserved32[2]; // 32: never written
};

#pragma pack(pop)

template <> struct RecordLayout<SimboliVari> {
    static_assert(sizeof(SimboliVari) == 34);
    static_assert(offsetof(SimboliVari, _glyph) == 20);
    static_assert(offsetof(SimboliVari, _x) == 24);
    static_assert(offsetof(SimboliVari, _y) == 28);
    static_assert(offsetof(SimboliVari, _reserved32) == 32);
};
