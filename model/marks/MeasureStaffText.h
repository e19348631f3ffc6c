#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class GenericText;
class StaffSymbolPlace;
class ZunaFont;

#pragma pack(push, 2)

// A text attached to one staff in one measure (an expression, an
// instruction), moving with it: its words and font in a GenericText that it
// owns, the first baseline's left end at x (thousandths of the measure's
// usable width) and y (thousandths of the line space below the staff's top
// line). The font's size is read in hundredths of the line space. It owns its
// MarkText anchors, through which its staff group finds it. Registered as
// "MeasureStaffText", record of 36 bytes, virtual-table word at 0.
class MeasureStaffText : public StaffMeasureSymbol {
    PERSISTENT_OBJECT(MeasureStaffText);

public:
    // Takes the text object, whose font the caller has acquired.
    MeasureStaffText(GenericText* text, int32_t x, int32_t y) : _text(text), _x(x), _y(y) {}
    explicit MeasureStaffText(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    // Deletes the text object (which gives back its font) and releases the
    // link words; the text must be unlinked, and its anchors gone, before.
    ~MeasureStaffText() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Draws only on the page that holds the text's measure.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the rectangle.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    FontSymbol* GetGlyph() override { return nullptr; }
    void GetOffset(Point& out) override { out = Point{_x, _y}; }
    int32_t GetScale() override;
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // A copy for another document: the font acquired like this one's there,
    // the same words and place, and one new anchor when this text has any.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;

    ZunaFont* GetFont() const;
    std::string_view GetText() const;
    GenericText* GetGenericText() const { return _text; }
    void SetOffset(int32_t x, int32_t y);
    // CloneToDocument into the destination document of the current copy
    // between documents (paste names the current score window's document
    // there); null when no copy is under way.
    MeasureStaffText* Clone(GraphicPort* port);
    // Unlinks every anchor from the text and from its staff group and deletes
    // it, as deleting the text does first.
    void DeleteAnchors();

    Top2T<MeasureStaffText, 48, 3> _marks; // 20: owner: anchors (MeasureStaffTextMarkTextRel)

private:
    friend struct RecordLayout<MeasureStaffText>;

    Rect ContextRect(GraphicPort* port, const StaffSymbolPlace& place);

    GenericText* _text; // 24: owned
    int32_t _x;         // 28
    int32_t _y;         // 32: the first line's baseline
};

#pragma pack(pop)

ROLE_MEMBER(MeasureStaffText, _marks);

template <> struct RecordLayout<MeasureStaffText> {
    static_assert(sizeof(MeasureStaffText) == 36);
    static_assert(offsetof(MeasureStaffText, _marks) == 20);
    static_assert(offsetof(MeasureStaffText, _text) == 24);
    static_assert(offsetof(MeasureStaffText, _x) == 28);
    static_assert(offsetof(MeasureStaffText, _y) == 32);
};
