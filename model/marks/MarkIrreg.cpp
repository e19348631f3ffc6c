/*
 * Connects a voice symbol to its tuplet and forwards drawing, bounds and region tests to it.
 * Drawing and bounds set the context from the mark, while the region test sets it from the tuplet.
 */
#include "model/marks/MarkIrreg.h"

#include "model/marks/Irregular.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr int32_t kMarkIrregPointers[] = {4, 8, 20, 24, 28, 32};
constexpr FieldSwap kMarkIrregSwaps[] = {Word32(4),  Word32(8),  Word32(20),
                                         Word32(24), Word32(28), Word32(32)};
} // namespace

PERSISTENT_CLASS(MarkIrreg, "MarkIrreg", MarkIrregCreator, kMarkIrregPointers, kMarkIrregSwaps);

MarkIrreg::~MarkIrreg() {
    // The symbol and measure are only referred to, so they are cleared and not deleted.
    ClearPointer(this, _voiceSymbol);
    ClearPointer(this, _measure);
    ReleaseLinks(_spanner);
}

// Only the first mark files the tuplet's bounds.
void MarkIrreg::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    SetVoiceSymbolAttributeContext(this, port);
    Irregular* tuplet = MarkIrregIrregRel::GetIrregular(this);
    // With three marks on a tuplet, its bounds are filed once instead of three times. A mark
    // without a tuplet files nothing, whereas Draw and IntersectsRegion check that there is one.
    if (tuplet && tuplet->FirstMark() == this) tuplet->AddBoundsToRegion(port, page, rects, sheet);
}

void MarkIrreg::Draw(GraphicPort* port, Page* page, bool printing) {
    SetVoiceSymbolAttributeContext(this, port);
    Irregular* tuplet = MarkIrregIrregRel::GetIrregular(this);
    Check(tuplet != nullptr, "irr", "MarkIrreg", 133);
    tuplet->Draw(port, page, printing);
}

bool MarkIrreg::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    Irregular* tuplet = MarkIrregIrregRel::GetIrregular(this);
    Check(tuplet != nullptr, "irreg", "MarkIrreg", 147);
    // The page bounds are asked for only once the tuplet's context is set; if that fails, no
    // region is met.
    if (!SetIrregularContext(tuplet, port)) return false;
    Rect bounds;
    tuplet->GetPageBounds(bounds, port);
    return RectMeetsRegion(port, bounds, region);
}
