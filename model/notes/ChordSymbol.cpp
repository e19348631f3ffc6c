/*
 * Draws a chord and answers questions about its extent by building a short-lived ChordStemLayout
 * for a stem and asking it. Drawing uses the first stem, while the bounds and hit tests walk all
 * stems and unite their rectangles. The layouts work in system coordinates, and ToPage shifts the
 * results to page units. Both read the current measure context, so the public entry points call
 * SetDrawContext first; DrawInContext relies on its caller for that.
 */
#include "model/notes/ChordSymbol.h"

#include "model/notes/ChordStemLayout.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/RelationRoles.h"

namespace {
// Byte offsets of the record's link words; 16 and 20 are _chords and _stems. This table and the
// swap table below list the same offsets and must follow the record layout together.
constexpr int32_t kChordSymbolPointers[] = {4, 8, 16, 20};
constexpr FieldSwap kChordSymbolSwaps[] = {Word32(4), Word32(8), Word32(16), Word32(20)};

using Stems = TypedCursor<RelationWalk<ChordSymbolStemRel>>;
} // namespace

PERSISTENT_CLASS(ChordSymbol, "ChordSymbol", ChordSymbolCreator, kChordSymbolPointers, kChordSymbolSwaps);

using namespace DrawContextGeometry;

ChordSymbol::~ChordSymbol() {
    ReleaseLinks(_stems);
    ReleaseLinks(_chords);
}

Stem* ChordSymbol::FirstStem() {
    return ChordSymbolStemRel::FirstChild(this);
}

int32_t ChordSymbol::GetX() {
    Stem* stem = FirstStem();
    return stem ? stem->GetPlacement().x : 0;
}

int32_t ChordSymbol::GetX(GraphicPort*, const MeasureCrd&) {
    return GetX();
}

// Context coordinates lie on the system's axis, drawn with the port's origin
// at (system left - page left margin, - system top).
Rect ChordSymbol::ToPage(const Rect& rect) const {
    // An empty rectangle is returned unshifted. Otherwise the origin is subtracted: with dx = -30
    // and dy = -200, (10, 5, 50, 25) becomes (40, 205, 80, 225).
    if (rect.EmptyRect()) return rect;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    const int32_t dx = OriginH(context.system, context.page);
    const int32_t dy = OriginV(context.system);
    return Rect{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
}

// The chord is drawn from its first stem; a chord symbol without a stem, or
// whose stem holds no note on a staff, draws nothing.
void ChordSymbol::DrawInContext(GraphicPort* port, bool printing) {
    Stem* stem = FirstStem();
    if (!stem) return;
    ChordStemLayout(port, stem, _valueCode).Draw(printing);
}

void ChordSymbol::Draw(GraphicPort* port, Page*, bool printing) {
    SetDrawContext(this, port);
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    // The origin does for drawing what ToPage does for bounds, so both must use the same two
    // offsets. It is set to (0, 0) afterwards, not to its earlier value, so that later drawing is
    // not shifted.
    port->SetOrigin(OriginH(context.system, context.page), OriginV(context.system));
    DrawInContext(port, printing);
    port->SetOrigin(0, 0);
}

Rect ChordSymbol::ContextBounds(GraphicPort* port, bool inkOnly) {
    Rect bounds{0, 0, 0, 0};
    for (Stem* stem : Stems(this)) {
        ChordStemLayout layout(port, stem, _valueCode);
        bounds = bounds.RectUnion(inkOnly ? layout.InkBounds() : layout.Bounds());
    }
    return bounds;
}

Rect ChordSymbol::HeadUnion(GraphicPort* port) {
    Rect bounds{0, 0, 0, 0};
    for (Stem* stem : Stems(this))
        bounds = bounds.RectUnion(ChordStemLayout(port, stem, _valueCode).HeadBounds());
    return bounds;
}

bool ChordSymbol::HeadInRegion(GraphicPort* port, const Note* note, WRegion* region) {
    if (!region) return false;
    SetDrawContext(this, port);
    for (Stem* stem : Stems(this)) {
        const Rect head = ToPage(ChordStemLayout(port, stem, _valueCode).NoteHeadBounds(note));
        // An empty rectangle means this stem does not place the note, so the next stem is tried;
        // the first stem that does decides the answer.
        if (head.EmptyRect()) continue;
        // The centre is rounded by integer division: edges 10 and 25 give 17. It is taken after
        // ToPage, so the region is tested in page units.
        Point centre{(head.left + head.right) / 2, (head.top + head.bottom) / 2};
        return port->PointInRegion(region, &centre);
    }
    return false;
}

void ChordSymbol::GetBounds(Rect& out, GraphicPort* port) {
    SetDrawContext(this, port);
    out = ToPage(ContextBounds(port));
}

Rect ChordSymbol::GetInkBounds(GraphicPort* port) {
    SetDrawContext(this, port);
    return ToPage(ContextBounds(port, true));
}

Rect ChordSymbol::GetHeadBounds(GraphicPort* port) {
    SetDrawContext(this, port);
    return ToPage(HeadUnion(port));
}

ChordSymbol::InkAndHeads ChordSymbol::GetInkAndHeadBounds(GraphicPort* port) {
    SetDrawContext(this, port);
    Rect ink{0, 0, 0, 0};
    Rect heads{0, 0, 0, 0};
    for (Stem* stem : Stems(this)) {
        Rect stemHeads{0, 0, 0, 0};
        // InkBounds fills stemHeads from the same head measurement it uses for the ink, so one
        // layout serves both unions. They are shifted to the page only once, after the loop.
        ink = ink.RectUnion(ChordStemLayout(port, stem, _valueCode).InkBounds(stemHeads));
        heads = heads.RectUnion(stemHeads);
    }
    return InkAndHeads{ToPage(ink), ToPage(heads)};
}

void ChordSymbol::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    Rect bounds;
    GetBounds(bounds, port);
    // A chord that draws nothing adds no rectangle to the list.
    if (!bounds.EmptyRect()) rects.push_back(bounds);
}

bool ChordSymbol::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    SetDrawContext(this, port);
    const Rect heads = ToPage(HeadUnion(port));
    if (heads.EmptyRect()) return false;
    // The test is on the union of the heads, so a point between two heads of the chord also
    // counts. With left 10 and right 20, h = 10 misses and h = 11 hits, while v may equal top or
    // bottom.
    return heads.left < h && h < heads.right && heads.top <= v && v <= heads.bottom;
}

bool ChordSymbol::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    SetDrawContext(this, port);
    return RectMeetsRegion(port, ToPage(HeadUnion(port)), region);
}
