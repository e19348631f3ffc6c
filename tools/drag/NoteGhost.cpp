#include "tools/drag/NoteGhost.h"

#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"

namespace {

// Where the ghost's head is drawn, system coordinates (x in thousandths of the
// usable width), for the context already set.
struct GhostPlace {
    Staff* staff = nullptr;
    Point draw{0, 0};
};

GhostPlace PlaceGhost(GraphicPort* port, Note* note, Stem* stem, int16_t step) {
    GhostPlace place;
    place.staff = note->FindStaff();
    if (!place.staff) return place;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    place.draw = note->GetHeadPosition(port, stem, place.staff, context.measureLeft, true);
    // A head's y follows its step linearly: half a line space a step.
    const int32_t half = place.staff->GetLineSpace() / 2;
    place.draw.v -= (step - note->GetStep()) * half;
    return place;
}

} // namespace

NoteGhost::NoteGhost(Note* note, Stem* stem, ChordSymbol* chordSymbol)
    : _note(note), _stem(stem), _chordSymbol(chordSymbol), _step(note->GetStep()) {
    _current = this;
}

NoteGhost::~NoteGhost() {
    if (_current == this) _current = nullptr;
}

Rect NoteGhost::Bounds(GraphicPort* port) {
    MeasureSymbol::SetDrawContext(_chordSymbol, port);
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    const GhostPlace place = PlaceGhost(port, _note, _stem, _step);
    if (!place.staff) return Rect{0, 0, 0, 0};
    const int32_t ls = place.staff->GetLineSpace();
    Rect r = _note->GetHeadBounds(port, place.draw.h, place.draw.v, ls, context.measureLeft,
                                  context.measureWidth, context.headerWidth);
    const Rect ledger =
        _note->GetLedgerLinesBounds(port, place.staff, _step, place.draw.h, context.measureLeft,
                                    context.measureWidth, context.headerWidth, _chordSymbol->GetValue());
    if (!ledger.EmptyRect()) r = r.EmptyRect() ? ledger : r.RectUnion(ledger);
    if (r.EmptyRect()) return r;
    const int32_t dx = DrawContextGeometry::OriginH(context.system, context.page);
    const int32_t dy = DrawContextGeometry::OriginV(context.system);
    return Rect{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
}

void NoteGhost::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const Rect r = Bounds(port);
    if (!r.EmptyRect()) rects.push_back(r);
}

void NoteGhost::Draw(GraphicPort* port, Page*, bool) {
    MeasureSymbol::SetDrawContext(_chordSymbol, port);
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    const GhostPlace place = PlaceGhost(port, _note, _stem, _step);
    if (!place.staff) return;
    port->SetOrigin(DrawContextGeometry::OriginH(context.system, context.page),
                    DrawContextGeometry::OriginV(context.system));
    // The note's own head, shown even when the note is hidden: it is what the user drags.
    _note->DrawHead(port, place.draw.h, place.draw.v, place.staff->GetLineSpace(), context.measureLeft,
                    context.measureWidth, context.headerWidth, false);
    // The ledger lines the released note will have, drawn as its own are.
    _note->DrawLedgerLines(port, place.staff, _step, place.draw.h, context.measureLeft, context.measureWidth,
                           context.headerWidth, _chordSymbol->GetValue());
    port->SetOrigin(0, 0);
}
