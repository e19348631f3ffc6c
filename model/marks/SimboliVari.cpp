/*
 * Places one glyph in a measure by two stored ratios, so the symbol follows the measure's width
 * and the staff's line space when either changes. Drawing, bounds, hit testing and region tests
 * each build a StaffSymbolPlace for the symbol and give up when it is not usable. DrawAt turns the
 * ratios into a position for both drawing paths, while ContextRect supplies the box for the three
 * tests. StoredPointAt goes the other way, from a point to the ratios.
 */
#include "model/marks/SimboliVari.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"

#include <cmath>
#include <string>

namespace {
// Byte offsets in the 34-byte record: 20 is _glyph, and the swaps at 24 and 28 are _x and _y, so
// these tables must change together with the field layout.
constexpr int32_t kSimboliVariPointers[] = {4, 8, 20};
constexpr FieldSwap kSimboliVariSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
// Passed to both Draw and GetBounds, so the box that is tested has the size of the glyph that is
// drawn.
constexpr int32_t kSimboliVariGlyphSize = 100;
constexpr char kSimboliVariAlignLeftEdge = 'l';
// x is stored in thousandths of the usable width, y in thousandths of the line space.
constexpr int32_t kSimboliVariThousandths = 1000;
} // namespace

PERSISTENT_CLASS(SimboliVari, "SimboliVari", SimboliVariCreator, kSimboliVariPointers, kSimboliVariSwaps);

SimboliVari::~SimboliVari() {
    if (_glyph) ClearPointer(this, _glyph);
}

void SimboliVari::ReleaseGlyph(Document* document) {
    // Kept in a local because the field is cleared before the reference is given back.
    FontSymbol* glyph = _glyph;
    if (!glyph) return;
    ClearPointer(this, _glyph);
    ReleaseFontSymbol(document, glyph);
}

void SimboliVari::SetOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _x = x;
    _y = y;
}

bool SimboliVari::StoredPointAt(const StaffSymbolPlace& place, Point point, Point& stored) {
    const int32_t usable = place.measureWidth - place.headerWidth;
    // Tested before the divisions below, since a header as wide as the measure would make the
    // divisor zero.
    if (usable <= 0 || !place.IsUsable()) return false;
    // With a usable width of 400, a point 100 past the header is stored as 250.
    stored.h = static_cast<int32_t>(std::trunc(double(kSimboliVariThousandths) / usable *
                                               (point.h - place.measureLeft - place.headerWidth)));
    stored.v = (point.v - place.staffTop) * kSimboliVariThousandths / place.lineSpace;
    return true;
}

void SimboliVari::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                         int32_t reference, int32_t lineSpace) {
    if (!_glyph) return;
    // A _y of 500 with a line space of 800 puts the baseline 400 below the reference.
    _glyph->Draw(port, MeasurePageX(measureLeft, measureWidth, headerWidth, _x),
                 reference + _y * lineSpace / kSimboliVariThousandths, lineSpace, kSimboliVariGlyphSize,
                 kSimboliVariAlignLeftEdge);
}

void SimboliVari::DrawInContext(GraphicPort* port) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
}

void SimboliVari::Draw(GraphicPort* port, Page*, bool) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    port->SetOrigin(place.originH, place.originV);
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
    // The origin is port state, so it is put back for whatever draws next.
    port->SetOrigin(0, 0);
}

// The glyph's box at the symbol's place; empty without a glyph.
Rect SimboliVari::ContextRect(GraphicPort* port, const StaffSymbolPlace& place) {
    if (!_glyph) return Rect{0, 0, 0, 0};
    Rect box;
    _glyph->GetBounds(box, port, place.lineSpace, kSimboliVariGlyphSize);
    const int32_t x = place.X(_x), y = place.Y(_y);
    return Rect{x + box.left, y + box.top, x + box.right, y + box.bottom};
}

void SimboliVari::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    const Rect rect = place.ToPage(ContextRect(port, place));
    if (!rect.EmptyRect()) rects.push_back(rect);
}

bool SimboliVari::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const Rect r = place.ToPage(ContextRect(port, place));
    // The strict comparisons mean that the empty box of a symbol without a glyph is never hit.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

bool SimboliVari::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    return RectMeetsRegion(port, place.ToPage(ContextRect(port, place)), region);
}

StaffMeasureSymbol* SimboliVari::CloneToDocument(GraphicPort* port, Document* document,
                                                 const MeasureStaffCrd&) {
    if (!gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag]) return nullptr;
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    // The ratios are copied unscaled, as they hold for any measure width or line space.
    return new SimboliVari(glyph, _x, _y);
}
