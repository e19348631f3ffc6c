/*
 * Draws tremolo strokes on a chord's stems and reports the area they cover. StrokePoints computes
 * one drawing point per stem, and both painting and bounds use it, so they agree. It reads the
 * voice-symbol attribute context, which Draw and AddBoundsToRegion set first; a caller of
 * DrawInContext must have set it already.
 */
#include "model/notes/Tremolo.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/Staff.h"

#include <string>

namespace {
constexpr int32_t kTremoloPointers[] = {4, 8, 20};
constexpr FieldSwap kTremoloSwaps[] = {Word32(4), Word32(8), Word32(20)};
constexpr int32_t kTremoloGlyphSize = 100;
constexpr char kTremoloAlignLeftEdge = 'l';
} // namespace

PERSISTENT_CLASS(Tremolo, "Tremolo", TremoloCreator, kTremoloPointers, kTremoloSwaps);

// The glyph is the document's: only the reference goes.
Tremolo::~Tremolo() {
    ClearPointer(this, _glyph);
}

Tremolo* Tremolo::Clone(GraphicPort* port) {
    // The constructor takes over an acquired reference, so each copy acquires its own instead of
    // sharing this one's.
    return new Tremolo(_glyph ? AcquireInCopyDestination(port, _glyph) : nullptr);
}

Tremolo* Tremolo::CloneToDocument(GraphicPort* port, Document* document) {
    return new Tremolo(_glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str())
                              : nullptr);
}

// The glyph's left edge half a line space left of the stem line, its ink
// centred on the middle of the stem.
std::vector<Point> Tremolo::StrokePoints(GraphicPort* port) {
    std::vector<Point> points;
    auto* chord = dynamic_cast<Chords*>(VoiceSymbolAttributeRel::GetVoiceSymbol(this));
    ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
    // A symbol that is not a chord, a chord without a chord symbol and a missing glyph all end
    // here with no points.
    if (!_glyph || !chordSymbol) return points;
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    const int32_t ls = context.lineSpace;
    Rect glyph;
    _glyph->GetBounds(glyph, port, ls, kTremoloGlyphSize);
    const int32_t height = glyph.bottom - glyph.top;
    for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
        // Stem length is in hundredths of the line space: 350 at a line space of 8 gives 28, so
        // the middle lies 14 from the stem's origin, added for an up stem and subtracted for a
        // down stem.
        const int32_t length = ls * stem->GetLength() / 100;
        const Point origin = stem->ComputeOrigin(port);
        Staff* endStaff = stem->GetEndStaff();
        // The origin's vertical part counts from the top of the stem's end staff, or from the
        // context's staff when it has none.
        const int32_t top = endStaff ? endStaff->GetTop() : context.staffTop;
        const int32_t middle = top + origin.v + (stem->IsUp() ? length / 2 : -length / 2);
        points.push_back(Point{context.PageX(origin.h) - ls / 2, middle + height / 2});
    }
    return points;
}

void Tremolo::DrawInContext(GraphicPort* port) {
    // No null test is needed in the loop, since a missing glyph yields no points.
    for (const Point& at : StrokePoints(port))
        _glyph->Draw(port, at.h, at.v, VoiceSymbolContext::Attribute().lineSpace, kTremoloGlyphSize,
                     kTremoloAlignLeftEdge);
}

void Tremolo::Draw(GraphicPort* port, Page*, bool) {
    if (!SetVoiceSymbolAttributeContext(this, port)) return;
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    port->SetOrigin(context.OriginH(), context.OriginV());
    DrawInContext(port);
    // Put back to zero so that the shift does not carry over to later drawing.
    port->SetOrigin(0, 0);
}

void Tremolo::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    if (!SetVoiceSymbolAttributeContext(this, port)) return;
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    // The glyphs of all stems merge into one rectangle; with no points it stays empty and nothing
    // is pushed.
    Rect bounds{0, 0, 0, 0};
    for (const Point& at : StrokePoints(port)) {
        Rect glyph;
        _glyph->GetBounds(glyph, port, context.lineSpace, kTremoloGlyphSize);
        bounds = bounds.RectUnion(
            Rect{glyph.left + at.h, glyph.top + at.v, glyph.right + at.h, glyph.bottom + at.v});
    }
    if (bounds.EmptyRect()) return;
    // Subtracting the origin that Draw gives the port turns system coordinates into page
    // coordinates.
    rects.push_back(Rect{bounds.left - context.OriginH(), bounds.top - context.OriginV(),
                         bounds.right - context.OriginH(), bounds.bottom - context.OriginV()});
}
