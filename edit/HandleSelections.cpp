#include "edit/HandleSelections.h"

#include "display/ListElem.h"
#include "display/WindowZuna.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "display/handles/TieValueCP.h"
#include "edit/EditRange.h"
#include "store/TrackedAllocation.h"

namespace {
constexpr const char* kHandleSelectionsFile = "ZunaSelect";

// Each handle of class T in the ring of the range's window, in ring order.
// Handles are shown only in a window: an edit range without one (no score
// window open, or the range reset) has none, and the selection is empty.
template <class T, class Visit> void ForEachHandle(Visit visit) {
    WindowZuna* window = EditRange::Window();
    if (!window) return;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&visit](ControlPoint* handle) {
        if (auto* member = dynamic_cast<T*>(handle)) visit(member);
    });
}

void AppendInHandleSelections(Selection& selection, ControlPoint* handle) {
    selection.Add(TrackedCreate<ListElem>(kHandleSelectionsFile, __LINE__, handle));
}

// The selected handles of a kind of single handles.
template <class T> Selection SelectedHandlesInHandleSelections() {
    Selection result;
    ForEachHandle<T>([&result](T* handle) {
        if (handle->IsSelected()) AppendInHandleSelections(result, handle);
    });
    return result;
}

// The selected points of the handle sets of a kind; with `selectedSetsOnly`
// the sets that are not selected are passed over.
template <class Set> Selection SelectedPointsInHandleSelections(bool selectedSetsOnly) {
    Selection result;
    ForEachHandle<Set>([&result, selectedSetsOnly](Set* set) {
        if (selectedSetsOnly && !set->IsSelected()) return;
        for (auto* point : set->Points())
            if (point->IsSelected()) AppendInHandleSelections(result, point);
    });
    return result;
}
} // namespace

Selection SelectStemHandles() {
    return SelectedHandlesInHandleSelections<StemCP>();
}

Selection SelectMeasureHandles() {
    return SelectedHandlesInHandleSelections<MeasureCP>();
}

Selection SelectStaffHandles() {
    return SelectedHandlesInHandleSelections<StaffCP>();
}

Selection SelectTieHandles() {
    return SelectedHandlesInHandleSelections<TieValueCP>();
}

Selection SelectTupletHandles() {
    return SelectedPointsInHandleSelections<IrregularCP>(false);
}

Selection SelectSlurHandles() {
    return SelectedPointsInHandleSelections<SlurAllCP>(true);
}

Selection SelectHandlesLike(ControlPoint* pressed) {
    if (dynamic_cast<StemCP*>(pressed)) return SelectStemHandles();
    if (dynamic_cast<MeasureCP*>(pressed)) return SelectMeasureHandles();
    if (dynamic_cast<StaffCP*>(pressed)) return SelectStaffHandles();
    if (dynamic_cast<TieValueCP*>(pressed)) return SelectTieHandles();
    if (dynamic_cast<IrregCP*>(pressed)) return SelectTupletHandles();
    if (dynamic_cast<SlurCP*>(pressed)) return SelectSlurHandles();
    return Selection();
}
