#pragma once

#include "model/notes/StaffMeasureSymbol.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;
class StaffSymbolPlace;

#pragma pack(push, 2)

// A clef: the staff-start clef (StaticClaf) or a clef change (MovingClaf).
// Holds the glyph, the position and the kind code (ClafKinds). The kind is
// kept within 1 to 13: a setter given any other value stores the treble clef,
// and a document holding another value is refused on load. Record of 34
// bytes, virtual-table word at 0.
class Claf : public StaffMeasureSymbol {
public:
    Claf() = default;
    explicit Claf(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    // The glyph and the stored values, as the clef kinds construct it.
    Claf(FontSymbol* glyph, uint8_t kind, uint8_t secondByte, int32_t x, int32_t y);
    ~Claf() override;

    FontSymbol* GetGlyph() override { return _glyph; }
    void GetOffset(Point& out) override { out = Point{_x, _y}; }

    void SetOffset(Point point);
    void SetGlyph(FontSymbol* glyph);
    uint8_t GetKind() const { return _kind; }
    void SetKind(uint8_t kind);
    uint8_t GetClefByte2() const { return _secondByte; }
    void SetClefByte2(uint8_t value);

    // Y of the glyph's origin in context coordinates: the stored y from the
    // bottom line, kept relative to the middle line on staves of other than
    // five lines.
    int32_t StaffY(int32_t bottom, int32_t lineCount, int32_t lineSpace) const;

    FontSymbol* _glyph;  // 20
    int32_t _x;          // 24: clef change: thousandths of the usable width
    int32_t _y;          // 28: hundredths of the line space
    uint8_t _kind;       // 32: clef kind code
    uint8_t _secondByte; // 33: written 0, copied, read by nothing

protected:
    static constexpr int32_t kFullSize = 100;
    static constexpr char kAlignLeftEdge = 'l';
    // The glyph's box at the line space and size; false without a glyph.
    bool GlyphBox(GraphicPort* port, int32_t lineSpace, int32_t size, Rect& box) const;
};

#pragma pack(pop)

static_assert(sizeof(Claf) == 34);
static_assert(offsetof(Claf, _glyph) == 20);
static_assert(offsetof(Claf, _x) == 24);
static_assert(offsetof(Claf, _y) == 28);
static_assert(offsetof(Claf, _kind) == 32);
static_assert(offsetof(Claf, _secondByte) == 33);
