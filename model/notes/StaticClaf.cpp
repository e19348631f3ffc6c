/*
 * Draws a clef from a glyph reference at a place worked out from the staff-measure context. Draw
 * and AddBoundsToRegion both take their position from Origin, in context coordinates, and apply
 * the system origin afterwards; DrawInContext instead works out its own left edge and goes through
 * DrawAt. The hit and region tests answer false, so the clef is never found through them.
 */
#include "model/notes/StaticClaf.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/staves/Staff.h"

#include <string>

namespace {
constexpr int32_t kStaticClafPointers[] = {4, 8, 20};
constexpr FieldSwap kStaticClafSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(StaticClaf, "StaticClaf", StaticClaf_creator, kStaticClafPointers, kStaticClafSwaps);

// The glyph is the document's: only the reference goes (a clef that never
// held one, such as a transient one, touches nothing).
StaticClaf::~StaticClaf() {
    if (_glyph) ClearPointer(this, _glyph);
}

bool StaticClaf::Origin(GraphicPort* port, int32_t& x, int32_t& y, int32_t& lineSpace) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    // The measure's left is passed as 0 so that MeasurePageX yields a distance, not a position;
    // measureLeft is added once, outside, and the header width is taken off because clefX already
    // sets the starting point.
    x = place.measureLeft + context.clefX +
        DrawPatch::MeasurePageX(0, place.measureWidth, place.headerWidth, _x) - place.headerWidth;
    y = StaffY(context.staff->GetBottom(), context.staff->GetLineCount(), place.lineSpace);
    lineSpace = place.lineSpace;
    return true;
}

void StaticClaf::Draw(GraphicPort* port, Page*, bool) {
    int32_t x, y, s;
    // Origin leaves x, y and s unset when it returns false, so they may be used only after this
    // test.
    if (!_glyph || !Origin(port, x, y, s)) return;
    const StaffSymbolPlace place(port, this);
    // The glyph is drawn in context coordinates, so the port's origin is shifted for this one call
    // and put back to 0, 0 for whatever is drawn next.
    port->SetOrigin(place.originH, place.originV);
    _glyph->Draw(port, x, y, s, kFullSize, kAlignLeftEdge);
    port->SetOrigin(0, 0);
}

void StaticClaf::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    int32_t x, y, s;
    Rect box;
    // The box is relative to the glyph's drawing point, so it is moved by x and y before ToPage.
    // Without a usable staff or a box, no rectangle is added.
    if (!Origin(port, x, y, s) || !GlyphBox(port, s, kFullSize, box)) return;
    const StaffSymbolPlace place(port, this);
    rects.push_back(place.ToPage(Rect{x + box.left, y + box.top, x + box.right, y + box.bottom}));
}

bool StaticClaf::HitTest(GraphicPort*, Page*, int32_t, int32_t) {
    return false;
}

bool StaticClaf::IntersectsRegion(GraphicPort*, Page*, WRegion*) {
    return false;
}

void StaticClaf::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t, int32_t, int32_t reference,
                        int32_t lineSpace) {
    if (!_glyph) return;
    // _y counts hundredths of the line space here: 50 at line space 8 adds 4 to the reference.
    _glyph->Draw(port, measureLeft, reference + _y * lineSpace / 100, lineSpace, kFullSize, kAlignLeftEdge);
}

void StaticClaf::DrawInContext(GraphicPort* port) {
    const StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    DrawAt(port, place.measureLeft + context.clefX, place.measureWidth, 0, context.staff->GetBottom(),
           place.lineSpace);
}

StaffMeasureSymbol* StaticClaf::CloneToDocument(GraphicPort* port, Document* document,
                                                const MeasureStaffCrd&) {
    // The glyph is acquired by name in the target document, because the copy must hold a reference
    // there and not share this clef's. A clef without a glyph is copied without one.
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    return new StaticClaf(glyph, _kind, _secondByte, _x, _y);
}
