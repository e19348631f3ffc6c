/*
 * Holds a text at a position relative to its page's margins and draws, bounds and hit-tests it.
 * PageRect turns that position into page units for the bounds, hit, region and paper checks, while
 * Draw reaches the same place by shifting the port's origin. Both go through TextOrigin, so a text
 * without a page has an empty rectangle and draws nothing.
 */
#include "model/marks/PageText.h"

#include "model/marks/GenericText.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/PagePageTextRel.h"

#include <algorithm>

namespace {
constexpr int32_t kPageTextPointers[] = {4, 8, 20};
// These offsets follow the record layout and must change with it; the reserved bytes 12 to 19
// stand in neither list.
constexpr FieldSwap kPageTextSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
// Page texts are drawn at their font's own size.
constexpr int32_t kPageTextPercentage = 100;
} // namespace

PERSISTENT_CLASS(PageText, "PageText", PageTextCreator, kPageTextPointers, kPageTextSwaps);

PageText::~PageText() {
    if (_text) {
        delete _text;
        ClearPointer(this, _text);
    }
    ReleaseLinks(_page);
}

ZunaFont* PageText::GetFont() const {
    return _text ? _text->GetFont() : nullptr;
}

std::string_view PageText::GetText() const {
    return _text ? _text->GetText() : std::string_view();
}

void PageText::SetPosition(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _x = x;
    _y = y;
}

PageText* PageText::Clone(GraphicPort* port) {
    Document* destination = SymbolCopyDestination();
    return destination ? CloneToDocument(port, destination) : nullptr;
}

PageText* PageText::CloneToDocument(GraphicPort* port, Document* document) {
    // Without a text object the copy gets an empty one with no font, so the new PageText has a
    // text object to own either way.
    GenericText* text = _text ? _text->CloneToDocument(port, document) : new GenericText(nullptr, "");
    return new PageText(text, _x, _y);
}

bool PageText::TextOrigin(Point& origin) {
    Page* page = PagePageTextRel::GetPage(this);
    if (!page) return false;
    origin = Point{page->GetLeftMargin(), page->GetTopMargin()};
    return true;
}

Rect PageText::PageRect(GraphicPort* port) {
    Point origin;
    if (!_text || !TextOrigin(origin)) return Rect{0, 0, 0, 0};
    const Rect r = _text->Bounds(port, _x, _y, kPageTextPercentage);
    // An empty rectangle goes back unshifted; callers test EmptyRect before using it.
    if (r.EmptyRect()) return r;
    return Rect{r.left + origin.h, r.top + origin.v, r.right + origin.h, r.bottom + origin.v};
}

namespace {
// How far a span from `low` to `high` moves to lie within 0..`extent`: up to
// its low end at 0 where it is longer than that.
int32_t ShiftOntoPaper(int32_t low, int32_t high, int32_t extent) {
    // With extent 100, a span 90..120 moves by max(-20, -90) = -20 to 70..100, and 10..130 by
    // max(-30, -10) = -10 to 0..120. The low end is tested first, so it wins when both ends stick
    // out.
    if (low < 0) return -low;
    if (high > extent) return std::max(extent - high, -low);
    return 0;
}
} // namespace

bool PageText::KeepOnPaper(GraphicPort* port) {
    const Rect ink = PageRect(port);
    if (ink.EmptyRect()) return false;
    const int32_t dx = ShiftOntoPaper(ink.left, ink.right, Document::_pageWidth);
    const int32_t dy = ShiftOntoPaper(ink.top, ink.bottom, Document::_pageHeight);
    if (dx == 0 && dy == 0) return false;
    // Page units and stored position differ only by the margins, so the shift applies to both
    // unchanged.
    SetPosition(_x + dx, _y + dy);
    return true;
}

void PageText::Draw(GraphicPort* port, Page*, bool) {
    Point origin;
    if (!_text || !TextOrigin(origin)) return;
    port->SetOrigin(-origin.h, -origin.v);
    _text->DrawAt(port, _x, _y, kPageTextPercentage);
    port->SetOrigin(0, 0);
}

void PageText::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const Rect rect = PageRect(port);
    if (!rect.EmptyRect()) rects.push_back(rect);
}

bool PageText::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    const Rect r = PageRect(port);
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

bool PageText::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    return RectMeetsRegion(port, PageRect(port), region);
}
