#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FontSymbol;

#pragma pack(push, 2)

// The drawn time signature of one staff in one measure (the meter itself
// belongs to the measure). By its placement kind it is drawn on its own staff
// (kOnStaff, at y hundredths of the line space above the bottom line), large
// between the staves of its system (kBetweenStaves, above the staff on a
// one-staff system), or above the first staff and below the last
// (kAboveAndBelow); other kinds draw nothing. Drawing, the rectangles and
// drawing in context all use the same glyph origins, so the rectangles cover
// what is painted. Hidden, it paints nothing but keeps its rectangles. It
// cannot be picked by a click. Registered as "TimeSignature", record of 36
// bytes, virtual-table word at 0.
class TimeSignature : public StaffMeasureSymbol {
    PERSISTENT_OBJECT(TimeSignature);

public:
    static constexpr uint8_t kOnStaff = 1;
    static constexpr uint8_t kBetweenStaves = 2;
    static constexpr uint8_t kAboveAndBelow = 4;

    // The style codes of the numbers and the suffixes naming them.
    static constexpr uint8_t kFirstStyle = 5;
    static constexpr uint8_t kLastStyle = 10;

    TimeSignature() = default;
    explicit TimeSignature(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    TimeSignature(FontSymbol* glyph, int32_t x, int32_t y, uint8_t hidden, uint8_t placement, uint8_t style)
        : _glyph(glyph), _x(x), _y(y), _hidden(hidden), _placement(placement), _style(style) {}
    ~TimeSignature() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    FontSymbol* GetGlyph() override { return _glyph; }
    void GetOffset(Point& out) override { out = Point{_x, _y}; }
    // The glyph is drawn at full size.
    int32_t GetScale() override;
    // Nothing while hidden; else the glyph at (measureLeft, reference - y line
    // spaces / 100).
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // Always copied, the glyph acquired by name in the target document.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;

    void SetGlyph(FontSymbol* glyph);
    void SetOffset(Point point);
    bool IsHidden() const { return _hidden != 0; }
    uint8_t GetKind() const { return _placement; }
    uint8_t GetStyle() const { return _style; }

    // The y stored for a staff of the line count: the middle line in
    // hundredths of the line space, whatever the staff's line space.
    static int32_t StaffY(int32_t lineCount);

    // What names a time signature's composite glyph: a transient value, laid
    // out naturally (not packed as the record is), as its string requires.
#pragma pack(push, 8)
    struct NameParts {
        uint8_t meterStyle = 0; // 0 common time, 1 cut time, else the numbers
        int32_t numerator = 4;
        int32_t denominator = 4;
        int32_t secondNumerator = 0; // a second fraction when both are non-zero
        int32_t secondDenominator = 0;
        int32_t fontStyle = 0;
        int32_t fontSize = 189;
        std::string face;
        int32_t numeratorOffset = 0;
        int32_t denominatorOffset = 0;
        uint8_t style = kFirstStyle;
    };
#pragma pack(pop)
    // The glyph name, built in a growable string whatever the face's length.
    static std::string GlyphName(const NameParts& parts);

    FontSymbol* _glyph; // 20
    int32_t _x;         // 24: ordering key
    int32_t _y;         // 28: hundredths of the line space above the bottom line
    uint8_t _hidden;    // 32
    uint8_t _placement; // 33
    uint8_t _style;     // 34

private:
    // One glyph to draw: its origin in context coordinates and the line space.
    struct Place {
        int32_t x;
        int32_t y;
        int32_t lineSpace;
    };
    // The glyphs of the placement kind; none for other kinds or an unusable staff.
    std::vector<Place> Places(GraphicPort* port);
    void DrawPlaces(GraphicPort* port, const std::vector<Place>& places);
};

#pragma pack(pop)

static_assert(sizeof(TimeSignature) == 36);
static_assert(offsetof(TimeSignature, _glyph) == 20);
static_assert(offsetof(TimeSignature, _x) == 24);
static_assert(offsetof(TimeSignature, _y) == 28);
static_assert(offsetof(TimeSignature, _hidden) == 32);
static_assert(offsetof(TimeSignature, _placement) == 33);
static_assert(offsetof(TimeSignature, _style) == 34);
