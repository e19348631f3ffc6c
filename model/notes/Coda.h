#pragma once

#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"
#include "port/Point.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class Document;
class Stringa;

#pragma pack(push, 2)

// A repeat instruction written over a measure ("D.C.", "D.S. al coda",
// "Fine", "Coda", "Segno"): a short text in the document's coda font, x in
// thousandths of the measure's usable width and the baseline y in thousandths
// of 100 page units from the system's top. It owns its text. Registered as
// "Coda", record of 32 bytes, virtual-table words at 0 and 12.
class Coda : public MeasureSymbol, public DrawPatch {
    PERSISTENT_OBJECT(Coda);

public:
    // A copy of the text is made and owned.
    Coda(int32_t x, int32_t y, const char* text);
    explicit Coda(RestoreTag tag) : MeasureSymbol(tag), DrawPatch(tag) {}
    // Deletes the owned text.
    ~Coda() override;

    // Measure-symbol operations.
    // {0, 0, text width, text ascent} in the coda font at size 100; empty without the font.
    virtual void GetTextBounds(GraphicPort* port, Rect& out);
    int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate) override;
    // Draws the text in system coordinates, with the measure context already set.
    virtual void DrawInContext(GraphicPort* port);
    // A new coda with the same place and text.
    virtual Coda* CloneToDocument(Document* document);

    // Drawing operations: only on the page that holds the coda's measure.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the rectangle.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    Point GetOffset() const { return Point{_x, _y}; }
    void SetOffset(int32_t x, int32_t y);
    std::string_view GetText() const;

    // The texts of the coda types 1 to 12 of the codas dialog; null for any other type.
    static const char* TextOfType(int type);
    // The stored x at which a text of that width ends at the measure's right
    // edge, as the coda insertion places it: 1000 / (W - H) × (right - width
    // - L - H), rounded. False for a measure without usable width, where
    // nothing can be placed.
    static bool RightAlignedX(int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                              int32_t textWidth, int32_t& x);
    // Moves the text along its measure so that it ends at the measure's right
    // edge, measured in the coda font at the size it is drawn with. False, and
    // nothing moved, without the font, a text or a usable measure width.
    bool AlignRight(GraphicPort* port);

private:
    friend struct RecordLayout<Coda>;
    struct Place;

    // Sets the measure context and places the text; false without the coda
    // font or a text, which draws nothing.
    bool LayOut(GraphicPort* port, Place& place);
    // The rectangle in page units.
    Rect PageRect(GraphicPort* port);

    uint8_t _reserved16[4]; // 16
    Stringa* _text;         // 20: owned
    int32_t _x;             // 24: thousandths of the usable measure width
    int32_t _y;             // 28: baseline, thousandths of 100 page units below the system's top
};

#pragma pack(pop)

template <> struct RecordLayout<Coda> {
    static_assert(sizeof(Coda) == 32);
    static_assert(offsetof(Coda, _reserved16) == 16);
    static_assert(offsetof(Coda, _text) == 20);
    static_assert(offsetof(Coda, _x) == 24);
    static_assert(offsetof(Coda, _y) == 28);
};
