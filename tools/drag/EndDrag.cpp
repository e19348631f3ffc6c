#include "tools/drag/EndDrag.h"

#include "display/WindowSheet.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

#include <cstdlib>

namespace {
constexpr const char* kEndDragFile = "EndDrag";
constexpr int32_t kEndBandParts = 3; // the grip band is the upper third of the hooks
} // namespace

EndDrag::Grip EndDrag::GripAt(GraphicPort* port, Endings* endings, System* clicked, int32_t leftMargin,
                              int32_t x, int32_t y) {
    if (!endings || !clicked) return Grip::kNone;
    // The line's height serves every system the bracket crosses: the band is
    // measured on the clicked one.
    const int32_t top = endings->GetOffset().v + clicked->GetTop();
    const int32_t band = endings->GetHookLength() / kEndBandParts;
    if (!(top < y && y < top + band)) return Grip::kNone;
    Measure* first = endings->StartMeasure();
    const bool startsHere = first && SystemMeasureRel::GetSystem(first) == clicked;
    const int32_t hookX = endings->StartPoint(port).h + leftMargin;
    if (startsHere && std::abs(x - hookX) < kGripReach) return Grip::kCorner;
    return Grip::kAll;
}

EndDrag::EndDrag(Grip grip, Endings* endings, int32_t x, int32_t y, WindowSheet* sheet)
    : Dragger(x, y, sheet), _grip(grip), _endings(endings) {
    // The first anchor the sheet lists; endings the sheet does not list at
    // all (lying where no cell reaches) are taken by their first anchor.
    DrawPatch* shown = nullptr;
    DrawPatch* first = nullptr;
    for (MarkEndings* mark : Children<EndingsMarkEndingsRel>(endings)) {
        if (!first) first = mark;
        if (sheet->Contains(mark)) {
            shown = mark;
            break;
        }
    }
    if (!shown) shown = first;
    if (!shown) AssertFailed("mrk", kEndDragFile, __LINE__);
    _dragged.Add(shown);
    sheet->BeginDrag(&_dragged, true);
}

EndDrag::~EndDrag() {
    EndSheetDrag();
}

void EndDrag::MoveElement(GraphicPort*, void*, int32_t, int32_t dy, bool) {
    Point offset = _endings->GetOffset();
    int32_t hook = _endings->GetHookLength();
    if (_grip == Grip::kCorner) {
        // The corner never reaches the hooks' lower ends.
        if (hook - dy <= 0) {
            RefuseStep();
            return;
        }
        hook -= dy;
    }
    offset.v += dy;
    _endings->SetOffset(offset);
    if (hook != _endings->GetHookLength()) _endings->SetHookLength(hook);
    _dragged = ObjList();
    _dragged.Add(_endings->FirstMark());
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void EndDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
