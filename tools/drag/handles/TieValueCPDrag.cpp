#include "tools/drag/handles/TieValueCPDrag.h"

#include "display/WindowSheet.h"
#include "display/handles/TieValueCP.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/staves/Staff.h"

namespace {
constexpr int32_t kTiePerMille = 1000;
// A line space below this cannot be divided by (a damaged file).
constexpr int32_t kTieSmallestSpace = 2;
} // namespace

TieValueCPDrag::TieValueCPDrag(int32_t x, int32_t y, WindowZuna* window, TieValueCP* pressed,
                               const std::vector<TieValueCP*>& selected, bool clickDeselects)
    : HandleDrag(x, y, window, pressed, clickDeselects), _handles(selected) {
    // The ties leave their cells with their handles: every mark draws the
    // tie while it is dragged, and each is filed again at the release.
    for (TieValueCP* handle : selected) {
        AddDragged(handle);
        if (TieValue* tie = handle->GetTieValueCrd()->GetTieValue())
            for (MarkValue* mark : Children<TieValueMarkValueRel>(tie))
                AddDragged(mark);
    }
    BeginSheetDrag();
}

int32_t TieValueCPDrag::CurvatureAfter(TieValue* tie, int32_t step) {
    const int32_t v = tie->GetOffset().v;
    const uint8_t placement = tie->GetDirection();
    Stem* first = tie->FirstStem();
    Stem* last = tie->LastStem();
    if (first && last && placement == TieValue::kAutomatic && TieValue::CountChordTieValues(first, last) == 1)
        return first->IsUp() ? v + step : v - step;
    return placement == TieValue::kBelow || placement == TieValue::kAutomatic ? v + step : v - step;
}

void TieValueCPDrag::MoveElement(GraphicPort*, void* element, int32_t, int32_t dy, bool) {
    auto* handle = static_cast<TieValueCP*>(element);
    TieValue* tie = handle->GetTieValueCrd()->GetTieValue();
    Staff* staff = handle->GetStaff();
    if (!tie || !staff || staff->GetLineSpace() < kTieSmallestSpace) return;
    const int32_t step = dy * kTiePerMille / staff->GetLineSpace();
    tie->SetOffset(tie->GetOffset().h, CurvatureAfter(tie, step));
    handle->SetOffset(handle->GetX(), handle->GetY() + dy);
    GetSheet()->DragUpdate();
}

void TieValueCPDrag::FinishElement(GraphicPort* port, void*) {
    // The curvature is kept in whole thousandths of a line space: each
    // handle goes where the new curve puts it before it is filed again.
    for (TieValueCP* handle : _handles) {
        const Point place = TieValueCP::PlaceFor(port, handle->GetTieValueCrd()->GetTieValue());
        if (place.h != 0 || place.v != 0) handle->SetOffset(place.h, place.v);
    }
    // Files the marks again where the ties now lie.
    EndSheetDrag();
}
