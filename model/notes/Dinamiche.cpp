/*
 * Places, draws, picks and copies a single glyph whose offsets are relative to a measure and a
 * staff. Drawing and picking first build a StaffSymbolPlace from the port and the mark, and give
 * up when it is not usable. Both drawing paths then hand its fields to DrawAt, while bounds, hit
 * test and region test share ContextRect and convert its result with ToPage. The copying methods
 * acquire a glyph for the destination and carry the offsets over unchanged.
 */
#include "model/notes/Dinamiche.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"

#include <string>

namespace {
// Byte offsets in the record: 20 is _glyph, while 4 and 8 lie in the inherited part. A field that
// moves in the class must move here and in the swaps too.
constexpr int32_t kDinamichePointers[] = {4, 8, 20};
constexpr FieldSwap kDinamicheSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
constexpr int32_t kDinamicheGlyphSize = 100;
constexpr char kDinamicheAlignLeftEdge = 'l';
} // namespace

PERSISTENT_CLASS(Dinamiche, "Dinamiche", DinamicheCreator, kDinamichePointers, kDinamicheSwaps);

// The glyph is the document's: only the reference goes.
Dinamiche::~Dinamiche() {
    ClearPointer(this, _glyph);
}

void Dinamiche::SetOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _x = x;
    _y = y;
}

void Dinamiche::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                       int32_t reference, int32_t lineSpace) {
    if (!_glyph) return;
    // Multiplying before dividing keeps the fraction: _y = 2500 with lineSpace 80 gives 200, where
    // dividing first would give 160.
    _glyph->Draw(port, MeasurePageX(measureLeft, measureWidth, headerWidth, _x),
                 reference + _y * lineSpace / 1000, lineSpace, kDinamicheGlyphSize, kDinamicheAlignLeftEdge);
}

void Dinamiche::DrawInContext(GraphicPort* port) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
}

void Dinamiche::Draw(GraphicPort* port, Page* page, bool) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable() || page != StaffMeasureSymbolContext::Current().page) return;
    port->SetOrigin(place.originH, place.originV);
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
    // The origin goes back to zero, not to its earlier value, so a caller with its own origin must
    // set it again.
    port->SetOrigin(0, 0);
}

// The glyph's box at the mark's place; empty without a glyph.
Rect Dinamiche::ContextRect(GraphicPort* port, const StaffSymbolPlace& place) {
    if (!_glyph) return Rect{0, 0, 0, 0};
    Rect box;
    _glyph->GetBounds(box, port, place.lineSpace, kDinamicheGlyphSize);
    // The glyph's bounds are relative to its drawing point: a box from -2 to 14 across, drawn at x
    // = 300, becomes 298 to 314.
    const int32_t x = place.X(_x), y = place.Y(_y);
    return Rect{x + box.left, y + box.top, x + box.right, y + box.bottom};
}

void Dinamiche::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    const Rect rect = place.ToPage(ContextRect(port, place));
    if (!rect.EmptyRect()) rects.push_back(rect);
}

bool Dinamiche::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const Rect r = place.ToPage(ContextRect(port, place));
    // Nothing lies strictly between equal edges, so a mark without a glyph is not hit and needs no
    // separate test.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

bool Dinamiche::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    return RectMeetsRegion(port, place.ToPage(ContextRect(port, place)), region);
}

StaffMeasureSymbol* Dinamiche::CloneToDocument(GraphicPort* port, Document* document,
                                               const MeasureStaffCrd&) {
    if (!gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag]) return nullptr;
    // The name is copied into a string because c_str() guarantees the terminating zero.
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    return new Dinamiche(glyph, _x, _y);
}

Dinamiche* Dinamiche::Clone(GraphicPort* port) {
    return new Dinamiche(_glyph ? AcquireInCopyDestination(port, _glyph) : nullptr, _x, _y);
}
