/*
 * Places, draws, measures and copies the single glyph of a note attribute. Drawing and measuring
 * follow one path: the attribute point is moved by the stored offsets, DrawingPoint turns it into
 * the glyph's origin, and StackShift adds a vertical move that clears the note's earlier
 * attributes. The page-level methods fill the shared NoteAttributeContext through
 * SetNoteAttributeContext and then read it back, so the InContext methods depend on that call
 * having been made. Copying acquires a glyph by name in the destination document and leaves
 * building the object to the subclass's MakeCopy.
 */
#include "model/notes/GlyphNoteAttribute.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/Accident.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteAttributeContext.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"

#include <vector>

namespace {
constexpr int32_t kGlyphNoteAttributeThousandths = 1000;
constexpr int32_t kGlyphNoteAttributeHundredths = 100;
constexpr int32_t kGlyphNoteAttributeFullScale = 100;
constexpr char kGlyphNoteAttributeAlignLeftEdge = 'l';

// The room between two stacked attributes, a quarter of the line space.
constexpr int32_t kStackGapDivisor = 4;

Rect MovedInGlyphNoteAttribute(const Rect& r, int32_t dx, int32_t dy) {
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Strict comparisons: rectangles that only share an edge do not overlap. StackShift relies on
// this, because for a size below 4 its gap is 0 and a moved rectangle ends exactly on the earlier
// one's edge; if that counted as overlap, its loop would not end.
bool OverlapInGlyphNoteAttribute(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
} // namespace

GlyphNoteAttribute::GlyphNoteAttribute(int32_t xOffset, int32_t yOffset, FontSymbol* glyph)
    : _glyph(glyph), _xOffset(xOffset), _yOffset(yOffset) {
    for (uint8_t& byte : _reserved12)
        byte = 0;
}

GlyphNoteAttribute::~GlyphNoteAttribute() {
    ClearPointer(this, _glyph);
}

void GlyphNoteAttribute::SetOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _xOffset = x;
    _yOffset = y;
}

void GlyphNoteAttribute::SetGlyph(FontSymbol* glyph) {
    SetField(this, _glyph, glyph);
}

// Dereferences both the glyph and the stem, so DrawAt and UnstackedBounds test them first. The
// stem's length is in hundredths of the size: at size 80 a length of 350 becomes 80 * 350 / 100 =
// 280 page units.
Point GlyphNoteAttribute::DrawingPoint(GraphicPort* port, int32_t scale, int32_t size, Point at, Stem* stem) {
    Rect glyph;
    _glyph->GetBounds(glyph, port, size, scale);
    return PlaceGlyph(Placing{glyph.right - glyph.left,
                              size * stem->GetLength() / kGlyphNoteAttributeHundredths, size, at,
                              stem->IsUp()});
}

// A stemless note (damaged file) or a missing glyph draws nothing.
void GlyphNoteAttribute::DrawAt(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y,
                                Stem* stem) {
    if (!_glyph || !stem) return;
    // Offsets scale with the size: at size 80 an offset of 500 moves the point by 40. The division
    // drops the fraction, so an offset of -10 gives -800 / 1000 = 0 and moves nothing.
    const Point at{x + _xOffset * size / kGlyphNoteAttributeThousandths,
                   y + _yOffset * size / kGlyphNoteAttributeThousandths};
    const Point p = DrawingPoint(port, scale, size, at, stem);
    // StackShift gets the plain x and y, not the shifted point, because it applies the offsets of
    // each sibling itself.
    _glyph->Draw(port, p.h, p.v + StackShift(port, scale, size, x, y, stem), size,
                 kGlyphNoteAttributeFullScale, kGlyphNoteAttributeAlignLeftEdge);
}

Rect GlyphNoteAttribute::GetBoundsAt(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y,
                                     Stem* stem) {
    const Rect r = UnstackedBounds(port, scale, size, x, y, stem);
    // An empty rectangle is returned before stacking, since there is no ink to keep clear of the
    // others.
    if (r.EmptyRect()) return r;
    return MovedInGlyphNoteAttribute(r, 0, StackShift(port, scale, size, x, y, stem));
}

// Each attribute is placed by its own rule, so an articulation and a fermata
// over one stem end would fall on one another. The note's attributes are
// therefore stacked outward in the order the note holds them: each moves past
// the earlier ones it meets on its side of the note (above or below the
// attribute point). Accidentals stand beside the head and take no part.
int32_t GlyphNoteAttribute::StackShift(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y,
                                       Stem* stem) {
    if (dynamic_cast<Accident*>(this)) return 0;
    GenericNote* note = GenericNoteAttributeRel::GetGenericNote(this);
    if (!note) return 0;
    const int32_t gap = size / kStackGapDivisor;
    std::vector<Rect> placed;
    // No shift is stored, so the stacking is replayed from the note's first attribute on each call
    // until this one is reached. A change in the order of the children therefore changes the
    // drawing.
    for (NoteAttribute* each : Children<GenericNoteAttributeRel>(note)) {
        auto* sibling = dynamic_cast<GlyphNoteAttribute*>(each);
        if (!sibling || dynamic_cast<Accident*>(sibling)) continue;
        const Rect own = sibling->UnstackedBounds(port, scale, size, x, y, stem);
        Rect r = own;
        // The side is decided once, from the unmoved rectangle's middle against the attribute
        // point; y grows downward, so a smaller middle is above.
        const bool above = (r.top + r.bottom) / 2 < y;
        // Each move puts the rectangle beyond one earlier rectangle, always
        // outward, so no rectangle is met twice.
        for (bool moved = !r.EmptyRect(); moved;) {
            moved = false;
            for (const Rect& earlier : placed) {
                if (!OverlapInGlyphNoteAttribute(r, earlier)) continue;
                // With size 80 the gap is 20. Above the point, a rectangle from 110 to 150 that
                // meets an earlier one from 100 to 130 gets d = 100 - 20 - 150 = -70 and ends at
                // 40 to 80. Below the point it gets d = 130 + 20 - 110 = 40 and ends at 150 to
                // 190.
                const int32_t d = above ? earlier.top - gap - r.bottom : earlier.bottom + gap - r.top;
                r = MovedInGlyphNoteAttribute(r, 0, d);
                moved = true;
            }
        }
        // The distance from the unstacked place is the answer; later siblings are not looked at,
        // as they are the ones that give way.
        if (sibling == this) return r.top - own.top;
        if (!r.EmptyRect()) placed.push_back(r);
    }
    return 0;
}

// The glyph is drawn at full scale whatever `scale` is: so is its rectangle.
Rect GlyphNoteAttribute::UnstackedBounds(GraphicPort* port, int32_t scale, int32_t size, int32_t x, int32_t y,
                                         Stem* stem) {
    if (!_glyph || !stem) return Rect{0, 0, 0, 0};
    const Point at{x + _xOffset * size / kGlyphNoteAttributeThousandths,
                   y + _yOffset * size / kGlyphNoteAttributeThousandths};
    const Point p = DrawingPoint(port, scale, size, at, stem);
    Rect glyph;
    _glyph->GetBounds(glyph, port, size, kGlyphNoteAttributeFullScale);
    if (glyph.EmptyRect()) return Rect{0, 0, 0, 0};
    return MovedInGlyphNoteAttribute(glyph, p.h, p.v);
}

// The context must be filled before. The anchor's h still has to pass through MeasurePageX, its v
// is used directly, and the line space serves as the size. GetBoundsInContext takes the same
// steps, so a change to one belongs in both.
void GlyphNoteAttribute::DrawInContext(GraphicPort* port) {
    const NoteAttributeContext& c = NoteAttributeContext::Current();
    const int32_t x = MeasurePageX(c.measureLeft, c.measureWidth, c.headerWidth, c.anchor.h);
    DrawAt(port, kGlyphNoteAttributeFullScale, c.lineSpace, x, c.anchor.v, c.stem);
}

Rect GlyphNoteAttribute::GetBoundsInContext(GraphicPort* port) {
    const NoteAttributeContext& c = NoteAttributeContext::Current();
    const int32_t x = MeasurePageX(c.measureLeft, c.measureWidth, c.headerWidth, c.anchor.h);
    return GetBoundsAt(port, kGlyphNoteAttributeFullScale, c.lineSpace, x, c.anchor.v, c.stem);
}

Rect GlyphNoteAttribute::GetPageBounds(GraphicPort* port) {
    if (!SetNoteAttributeContext(this, port)) return Rect{0, 0, 0, 0};
    const NoteAttributeContext& c = NoteAttributeContext::Current();
    const Rect r = GetBoundsInContext(port);
    if (r.EmptyRect()) return r;
    // Subtracting the origin that Draw hands to SetOrigin turns system coordinates into page
    // units: a left edge of 300 under an origin of -40 becomes 340.
    return MovedInGlyphNoteAttribute(r, -DrawContextGeometry::OriginH(c.system, c.page),
                                     -DrawContextGeometry::OriginV(c.system));
}

void GlyphNoteAttribute::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const Rect r = GetPageBounds(port);
    if (!r.EmptyRect()) rects.push_back(r);
}

void GlyphNoteAttribute::Draw(GraphicPort* port, Page*, bool) {
    if (!SetNoteAttributeContext(this, port)) return;
    const NoteAttributeContext& c = NoteAttributeContext::Current();
    port->SetOrigin(DrawContextGeometry::OriginH(c.system, c.page), DrawContextGeometry::OriginV(c.system));
    DrawInContext(port);
    // The origin goes back to zero so that later drawing on the port is not displaced.
    port->SetOrigin(0, 0);
}

bool GlyphNoteAttribute::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    const Rect r = GetPageBounds(port);
    // An empty rectangle needs no test of its own: no point lies strictly between two equal edges.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

// Needs a glyph; both clone methods test for one before they call it.
std::string GlyphNoteAttribute::CopiedGlyphName() const {
    return std::string(_glyph->GetName());
}

// An attribute without a glyph is still copied, with a null one. This differs from CloneToDocument
// only in where the glyph is acquired.
NoteAttribute* GlyphNoteAttribute::CloneForNote(GraphicPort* port) {
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, SymbolCopyDestination(), CopiedGlyphName().c_str()) : nullptr;
    return MakeCopy(glyph);
}

NoteAttribute* GlyphNoteAttribute::CloneToDocument(GraphicPort* port, Document* document) {
    FontSymbol* glyph = _glyph ? AcquireFontSymbol(port, document, CopiedGlyphName().c_str()) : nullptr;
    return MakeCopy(glyph);
}
