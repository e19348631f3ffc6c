#include "model/notes/Arpeggio.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kArpeggioPointers[] = {4, 8, 20};
constexpr FieldSwap kArpeggioSwaps[] = {Word32(4),  Word32(8),  Word32(20), Word32(24),
                                        Word32(28), Word32(32), Word32(36)};
constexpr int32_t kArpeggioGlyphSize = 100;
constexpr char kArpeggioAlignLeftEdge = 'l';
} // namespace

PERSISTENT_CLASS(Arpeggio, "Arpeggio", ArpeggioCreator, kArpeggioPointers, kArpeggioSwaps);

Arpeggio::Arpeggio(FontSymbol* glyph, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : _glyph(glyph), _x1(x1), _y1(y1), _x2(x2), _y2(y2) {}

// The glyph is the document's: only the reference goes.
Arpeggio::~Arpeggio() {
    ClearPointer(this, _glyph);
}

void Arpeggio::SetTopPoint(Point point) {
    MemoryManager::Touch(this);
    _x1 = point.h;
    _y1 = point.v;
}

void Arpeggio::SetBottomPoint(Point point) {
    MemoryManager::Touch(this);
    _x2 = point.h;
    _y2 = point.v;
}

bool Arpeggio::GlyphBox(GraphicPort* port, int32_t lineSpace, Rect& box) const {
    if (!_glyph) return false;
    _glyph->GetBounds(box, port, lineSpace, kArpeggioGlyphSize);
    return box.bottom - box.top > 0;
}

// Copies of the glyph, one glyph height apart, the first one glyph height
// below the top point, as many as fit whole down to the bottom point; none
// when the points are less than a glyph height apart. The bottom point's x
// plays no part.
void Arpeggio::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                      int32_t reference, int32_t lineSpace) {
    Rect box;
    if (!GlyphBox(port, lineSpace, box)) return;
    const int32_t h = box.bottom - box.top;
    const int32_t x = MeasurePageX(measureLeft, measureWidth, headerWidth, _x1);
    const int32_t top = reference + _y1 * lineSpace / 1000;
    const int32_t bottom = reference + _y2 * lineSpace / 1000;
    if (bottom - top <= h) return;
    const int32_t copies = (bottom - top) / h;
    for (int32_t i = 1; i <= copies; ++i)
        _glyph->Draw(port, x, top + i * h, lineSpace, kArpeggioGlyphSize, kArpeggioAlignLeftEdge);
}

void Arpeggio::DrawInContext(GraphicPort* port) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
}

void Arpeggio::Draw(GraphicPort* port, Page*, bool) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    port->SetOrigin(place.originH, place.originV);
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
    port->SetOrigin(0, 0);
}

// Taken between the smaller and the larger y, so that a bottom point dragged
// above the top point still gives a rectangle that can be picked; widened to
// the copies of the glyph, which may be wider than two line spaces.
Rect Arpeggio::ContextRect(GraphicPort* port, const StaffSymbolPlace& place) {
    const int32_t s = place.lineSpace;
    const int32_t x = place.X(_x1);
    const int32_t y1 = place.Y(_y1), y2 = place.Y(_y2);
    Rect rect{x - s, std::min(y1, y2) - 2 * s, x + s, std::max(y1, y2) + 2 * s};
    Rect box;
    if (GlyphBox(port, s, box) && y2 - y1 > box.bottom - box.top) {
        const int32_t h = box.bottom - box.top;
        const int32_t copies = (y2 - y1) / h;
        rect =
            rect.RectUnion(Rect{x, y1 + h + box.top, x + box.right - box.left, y1 + copies * h + box.bottom});
    }
    return rect;
}

void Arpeggio::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    rects.push_back(place.ToPage(ContextRect(port, place)));
}

bool Arpeggio::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const Rect r = place.ToPage(ContextRect(port, place));
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

bool Arpeggio::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    return RectMeetsRegion(port, place.ToPage(ContextRect(port, place)), region);
}

StaffMeasureSymbol* Arpeggio::CloneToDocument(GraphicPort* port, Document* document, const MeasureStaffCrd&) {
    if (!gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag]) return nullptr;
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    return new Arpeggio(glyph, _x1, _y1, _x2, _y2);
}
