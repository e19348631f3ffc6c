#pragma once

#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class Document;
class GenericText;
class ZunaFont;

#pragma pack(push, 2)

// A free text of a page (a title, the composer, a remark): its words and font
// in a GenericText that it owns, its first baseline's left end at (x, y) page
// units from the page's text origin, the page's (left margin, top margin).
// Lines follow each other down the page. Registered as "PageText", record of
// 32 bytes, virtual-table word at 0.
class PageText : public DrawPatch {
    PERSISTENT_OBJECT(PageText);

public:
    // Takes the text object, whose font the caller has acquired.
    PageText(GenericText* text, int32_t x, int32_t y) : _text(text), _x(x), _y(y) {}
    explicit PageText(RestoreTag tag) : DrawPatch(tag) {}
    // Deletes the text object (which gives back its font) and releases the
    // link words; the text must be unlinked from its page before.
    ~PageText() override;

    ZunaFont* GetFont() const;
    std::string_view GetText() const;
    GenericText* GetGenericText() const { return _text; }
    void GetPosition(Point& out) const { out = Point{_x, _y}; }
    void SetPosition(int32_t x, int32_t y);

    // A copy for the clipboard: the same words and position, the font acquired
    // like this one's in the destination document of the current copy between
    // documents (paste names the current score window's document there).
    // Unlinked; null when no copy is under way.
    PageText* Clone(GraphicPort* port);
    // The same with the font acquired in the given document (part extraction).
    PageText* CloneToDocument(GraphicPort* port, Document* document);

    // Drawing operations, on the text's own page whatever page is asked: the
    // rectangle of the lines in page units; empty without a page, a text
    // object or a font.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the rectangle.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    // The rectangle in page units.
    Rect PageRect(GraphicPort* port);

    // The one rule for where a free text may stand: its ink on the paper.
    // Where the ink reaches past an edge of the paper, the text moves by as
    // little as brings it back (onto the left and top edges when it is wider
    // or taller than the paper), so that what the user clicked, dragged or
    // pasted by the paper's edge prints whole. Every door that places or
    // moves a page text calls it: the text tool's click (with the text its
    // dialog prepared), the text's drag, paste and the opening of a file.
    // True when the text moved; a text
    // without a page or ink stays.
    bool KeepOnPaper(GraphicPort* port);

    Bot2T<PageText, 50, 3> _page; // 4: member: page (PagePageTextRel)

private:
    friend struct RecordLayout<PageText>;

    // The page's text origin; false for a text without a page.
    bool TextOrigin(Point& origin);

    uint8_t _reserved12[8]; // 12: never written
    GenericText* _text;     // 20: owned
    int32_t _x;             // 24
    int32_t _y;             // 28: the first line's baseline
};

#pragma pack(pop)

ROLE_MEMBER(PageText, _page);

template <> struct RecordLayout<PageText> {
    static_assert(sizeof(PageText) == 32);
    static_assert(offsetof(PageText, _page) == 4);
    static_assert(offsetof(PageText, _reserved12) == 12);
    static_assert(offsetof(PageText, _text) == 20);
    static_assert(offsetof(PageText, _x) == 24);
    static_assert(offsetof(PageText, _y) == 28);
};
