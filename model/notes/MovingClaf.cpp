/*
 * Draws, measures, hit-tests and copies a clef glyph placed inside a measure. The methods that
 * work from the clef's own links construct a StaffSymbolPlace, give up when it is not usable, and
 * then take the measure geometry from it and the staff from the shared StaffMeasureSymbolContext.
 * ContextRect builds the rectangle that the region and hit tests share, and ToPage converts it for
 * them. DrawAt can also be given its geometry directly.
 */
#include "model/notes/MovingClaf.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kMovingClafPointers[] = {4, 8, 20};
constexpr FieldSwap kMovingClafSwaps[] = {Word32(4),  Word32(8),  Word32(20),
                                          Word32(24), Word32(28), Word32(34)};
constexpr int32_t kMovingClafStandardLines = 5;

// The line count of the staff of the current context; five without one.
int32_t ContextLineCount() {
    const Staff* staff = StaffMeasureSymbolContext::Current().staff;
    return staff ? staff->GetLineCount() : kMovingClafStandardLines;
}
} // namespace

PERSISTENT_CLASS(MovingClaf, "MovingClaf", MovingClaf_creator, kMovingClafPointers, kMovingClafSwaps);

// The glyph is the document's: only the reference goes (a clef that never
// held one, such as a transient one, touches nothing).
MovingClaf::~MovingClaf() {
    if (_glyph) ClearPointer(this, _glyph);
}

void MovingClaf::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                        int32_t reference, int32_t lineSpace) {
    if (!_glyph) return;
    const int32_t x = MeasurePageX(measureLeft, measureWidth, headerWidth, _x);
    // The line space gives the glyph's size and _size its scale. The height depends on the staff's
    // line count as well as on the reference, so the context's staff matters even when the
    // geometry comes in as arguments.
    _glyph->Draw(port, x, StaffY(reference, ContextLineCount(), lineSpace), lineSpace, _size, kAlignLeftEdge);
}

void MovingClaf::DrawInContext(GraphicPort* port) {
    const StaffSymbolPlace place(port, this);
    // The staff is dereferenced below without a test of its own, so this check has to come first.
    // The port's origin is left as the caller set it, unlike in Draw.
    if (!place.IsUsable()) return;
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth,
           StaffMeasureSymbolContext::Current().staff->GetBottom(), place.lineSpace);
}

void MovingClaf::Draw(GraphicPort* port, Page*, bool) {
    const StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    port->SetOrigin(place.originH, place.originV);
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth,
           StaffMeasureSymbolContext::Current().staff->GetBottom(), place.lineSpace);
    // Resets the origin set above, so that whatever is drawn next starts from zero again.
    port->SetOrigin(0, 0);
}

Rect MovingClaf::ContextRect(GraphicPort* port, const StaffSymbolPlace& place) {
    Rect box;
    // std::max takes its arguments by reference, and a reference cannot be bound to a packed
    // field.
    const int32_t size = _size; // a copy: the record is packed
    // A clef smaller than kFullSize is measured at kFullSize, so its rectangle can be larger than
    // its ink; a bigger one is measured at its own size. Without a box the result is empty, which
    // the callers treat as nothing to mark or hit.
    if (!GlyphBox(port, place.lineSpace, std::max(kFullSize, size), box)) return Rect{0, 0, 0, 0};
    const Staff* staff = StaffMeasureSymbolContext::Current().staff;
    const int32_t x = place.X(_x);
    const int32_t y = StaffY(staff->GetBottom(), staff->GetLineCount(), place.lineSpace);
    // The box is relative to the glyph's origin: a box from -60 to 20 at y = 400 becomes 340 to
    // 420.
    return Rect{x + box.left, y + box.top, x + box.right, y + box.bottom};
}

void MovingClaf::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    const Rect rect = ContextRect(port, place);
    if (!rect.EmptyRect()) rects.push_back(place.ToPage(rect));
}

bool MovingClaf::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    const StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const Rect r = place.ToPage(ContextRect(port, place));
    // The edges themselves miss, and so does an empty rectangle, which has no point strictly
    // inside.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

bool MovingClaf::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    const StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const Rect rect = ContextRect(port, place);
    // Emptiness is tested first, so a clef without a box is never compared with the region.
    return !rect.EmptyRect() && RectMeetsRegion(port, place.ToPage(rect), region);
}

StaffMeasureSymbol* MovingClaf::CloneToDocument(GraphicPort* port, Document* document,
                                                const MeasureStaffCrd&) {
    // Always copied, whatever the symbol flag of part extraction: the notes
    // after a clef change are read under it, and a part without it would
    // sound them under the clef before.
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    // Kind, second byte, size and position are carried over unchanged; only the glyph is acquired
    // anew, or left null when the source has none.
    return new MovingClaf(glyph, _kind, _secondByte, _size, _x, _y);
}
