/*
 * Passes drawing, bounds, erasing and region requests from an anchor in a measure staff to the
 * slur it is linked to. These requests set the staff-measure context from this anchor before they
 * look the slur up through the relation, so the slur works with this anchor's surroundings. Bounds
 * and tests quietly skip an anchor without a slur, while Draw reports it through MissingSpanner.
 */
#include "model/marks/MarkSlur.h"

#include "model/marks/AnchorSheetQuery.h"
#include "model/marks/CursorModeQuery.h"
#include "model/marks/Slur.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "platform/AssertFailed.h"

namespace {
// The word at 28, the saved measure staff, is byte-swapped below but not listed here, so it is not
// handled as a stored pointer.
constexpr int32_t kMarkSlurPointers[] = {4, 8, 20, 24};
constexpr FieldSwap kMarkSlurSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
} // namespace

PERSISTENT_CLASS(MarkSlur, "MarkSlur", MarkSlurCreator, kMarkSlurPointers, kMarkSlurSwaps);

MarkSlur::~MarkSlur() {
    if (_savedMeasureStaff) ClearPointer(this, _savedMeasureStaff);
    ReleaseLinks(_spanner);
}

Spanner* MarkSlur::GetSpanner() {
    return SlurMarkSlurRel::GetSlur(this);
}

// The slur's pieces are filed once, by the first of its anchors that the sheet holds.
void MarkSlur::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    SetStaffMeasureSymbolContext(port, this);
    Slur* slur = SlurMarkSlurRel::GetSlur(this);
    if (!slur) return;
    for (MarkSlur* anchor : Children<SlurMarkSlurRel>(slur))
        if (AnchorSheetQuery::SheetHolds(sheet, anchor)) return;
    slur->AddBoundsToRegion(port, page, rects, sheet);
}

void MarkSlur::Draw(GraphicPort* port, Page* page, bool printing) {
    SetStaffMeasureSymbolContext(port, this);
    Slur* slur = SlurMarkSlurRel::GetSlur(this);
    if (!slur) {
        MissingSpanner();
        return;
    }
    slur->Draw(port, page, printing);
}

bool MarkSlur::HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) {
    if (!CursorModeQuery::EraserActive()) return false;
    SetStaffMeasureSymbolContext(port, this);
    Slur* slur = SlurMarkSlurRel::GetSlur(this);
    // Prepare has to succeed before the pieces are tested, and the order of the conditions keeps a
    // missing slur from being dereferenced.
    return slur && slur->Prepare(port) && slur->HitPieces(port, page, h, v);
}

bool MarkSlur::IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) {
    SetStaffMeasureSymbolContext(port, this);
    Slur* slur = SlurMarkSlurRel::GetSlur(this);
    return slur && slur->Prepare(port) && slur->PiecesMeetRegion(port, page, region);
}

StaffMeasureSymbol* MarkSlur::CloneToDocument(GraphicPort*, Document*, const MeasureStaffCrd&) {
    // With the slur flag off nothing is allocated, so callers must accept null.
    if (!gScoreSymbols.extractionFlags[ExtractionPref::kSlurFlag]) return nullptr;
    return new MarkSlur();
}

void MarkSlur::MissingSpanner() {
    AssertFailed("slur", "MarkSlur", __LINE__);
}
