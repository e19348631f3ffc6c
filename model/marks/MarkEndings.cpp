/*
 * Lets a measure reach the repeat ending that passes through it. Drawing, bounds and hit tests
 * each set the draw context from this anchor, look up the ending through their relation and pass
 * the request on.
 */
#include "model/marks/MarkEndings.h"

#include "model/marks/Endings.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "platform/AssertFailed.h"

namespace {
// Offsets 16 and 20 are the link words of _spanner. The virtual-table words at 0 and 12 are in
// neither table.
constexpr int32_t kMarkEndingsPointers[] = {4, 8, 16, 20};
constexpr FieldSwap kMarkEndingsSwaps[] = {Word32(4), Word32(8), Word32(16), Word32(20)};
} // namespace

PERSISTENT_CLASS(MarkEndings, "MarkEndings", MarkEndingsCreator, kMarkEndingsPointers, kMarkEndingsSwaps);

MarkEndings::~MarkEndings() {
    // The body of a destructor runs before those of the bases, so the link to the ending goes
    // first.
    ReleaseLinks(_spanner);
}

int32_t MarkEndings::GetX(GraphicPort*, const MeasureCrd&) {
    return 0;
}

MarkEndings* MarkEndings::CloneToDocument(Document*) const {
    return new MarkEndings();
}

void MarkEndings::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    SetDrawContext(this, port);
    if (Endings* ending = EndingsMarkEndingsRel::GetEndings(this))
        ending->AddBoundsFromAnchor(port, page, rects, sheet);
}

void MarkEndings::Draw(GraphicPort* port, Page* page, bool) {
    SetDrawContext(this, port);
    Endings* ending = EndingsMarkEndingsRel::GetEndings(this);
    // Drawing requires an ending and reports its absence before the pointer is used; the bounds
    // and hit tests just answer with nothing.
    if (!ending) AssertFailed("end", "MarkEndings", __LINE__);
    ending->Draw(port, page);
}

bool MarkEndings::HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) {
    SetDrawContext(this, port);
    Endings* ending = EndingsMarkEndingsRel::GetEndings(this);
    return ending && ending->HitPieces(port, page, h, v);
}
