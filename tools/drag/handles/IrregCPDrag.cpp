#include "tools/drag/handles/IrregCPDrag.h"

#include "display/WindowSheet.h"
#include "display/handles/IrregCP.h"
#include "display/handles/IrregularCP.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

namespace {

constexpr const char* kIrregCPDragFile = "IrregCPDrag";
constexpr int kUnknownIndexLine = 223;
constexpr int32_t kTupletPerMille = 1000;
constexpr int32_t kTupletSmallestSpace = 2;

} // namespace

IrregCPDrag::IrregCPDrag(int32_t x, int32_t y, WindowZuna* window, IrregCP* pressed,
                         const std::vector<IrregCP*>& selected, bool clickDeselects)
    : HandleDrag(x, y, window, pressed, clickDeselects) {
    // Each dragged point, the mark through which its tuplet is drawn and
    // every point of its set, which may follow.
    for (IrregCP* point : selected) {
        AddDragged(point);
        IrregularCP* set = IrregCP::GetSet(point);
        Irregular* tuplet = point->GetIrregularCrd()->GetIrregular();
        if (tuplet && !tuplet->HasNoMarks()) AddDragged(tuplet->FirstMark());
        if (set)
            for (IrregCP* member : set->Points())
                AddDragged(member);
    }
    BeginSheetDrag();
}

IrregCP* IrregCPDrag::FindTupletHandle(IrregularCP* set, uint8_t n) {
    if (!set) return nullptr;
    for (IrregCP* point : set->Points())
        if (point->GetIndex() == n) return point;
    return nullptr;
}

void IrregCPDrag::MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool) {
    auto* handle = static_cast<IrregCP*>(element);
    Irregular* tuplet = handle->GetIrregularCrd()->GetIrregular();
    Staff* staff = handle->GetVoiceCrd()->GetStaff();
    if (!tuplet || !staff || staff->GetLineSpace() < kTupletSmallestSpace) return;
    // The vertical step in thousandths of the line space, truncated: the
    // tuplet may move less than the mouse.
    const int32_t t = dy * kTupletPerMille / staff->GetLineSpace();
    const Point left = tuplet->GetStartOffset();
    const Point right = tuplet->GetEndOffset();
    switch (handle->GetIndex()) {
    case IrregCP::kLeftHook:
    case IrregCP::kRightHook:
        // Both hooks by the same amount.
        tuplet->SetStartHook(tuplet->GetStartHook() + t);
        tuplet->SetEndHook(tuplet->GetEndHook() + t);
        break;
    case IrregCP::kLeftEnd:
        // The left end moves, the right end the other way: the middle keeps its height.
        tuplet->SetStartOffset(left.h + dx, left.v + t);
        tuplet->SetEndOffset(right.h, right.v - t);
        break;
    case IrregCP::kRightEnd:
        tuplet->SetStartOffset(left.h, left.v - t);
        tuplet->SetEndOffset(right.h + dx, right.v + t);
        break;
    case IrregCP::kNumber:
        // The whole bracket.
        tuplet->SetStartOffset(left.h + dx, left.v + t);
        tuplet->SetEndOffset(right.h + dx, right.v + t);
        break;
    default:
        Check(false, "0", kIrregCPDragFile, kUnknownIndexLine);
    }
    // Every handle of the set stands where the tuplet now puts it, as a full
    // redraw builds it: a step the tuplet took only in part moves the handles
    // only as far.
    if (IrregularCP* set = IrregCP::GetSet(handle)) set->FollowTuplet(port);
    GetSheet()->DragUpdate();
}

void IrregCPDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
