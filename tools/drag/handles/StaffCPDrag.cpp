#include "tools/drag/handles/StaffCPDrag.h"

#include "display/WindowSheet.h"
#include "display/handles/StaffCP.h"
#include "edit/structure/LyricsFollowStaves.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/staves/Staff.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <algorithm>
#include <vector>

namespace {
// Below the last staff nothing bounds a staff but the page.
constexpr int32_t kNoStaffBelow = 100000;
} // namespace

StaffCPDrag::StaffCPDrag(int32_t x, int32_t y, WindowZuna* window, StaffCP* pressed,
                         const std::vector<StaffCP*>& selected, bool clickDeselects)
    : HandleDrag(x, y, window, pressed, clickDeselects) {
    for (StaffCP* handle : selected)
        AddDragged(handle);
    BeginSheetDrag();
}

void StaffCPDrag::MoveElement(GraphicPort*, void* element, int32_t, int32_t dy, bool) {
    auto* handle = static_cast<StaffCP*>(element);
    Staff* staff = handle->GetStaffCrd()->GetStaff();
    System* system = handle->GetStaffCrd()->GetSystem();
    if (!staff || !system) return;
    const std::vector<Staff*> staves = SystemStaves(system);
    const auto at = std::find(staves.begin(), staves.end(), staff);
    if (at == staves.end()) return;
    // A staff that moves inside its system takes its lyrics along, their
    // height being counted from the system's top.
    const LyricsFollowStaves lyrics(system);
    if (at == staves.begin()) {
        // The system's top moves; the other staves keep their place on the page.
        Staff* next = staves.size() > 1 ? staves[1] : nullptr;
        const bool clearOfNext = !next || staff->GetBottom() + dy < next->GetTop();
        const bool onPage = system->GetTop() + dy >= 0;
        const bool tallEnough = system->GetHeight() - dy >= staves.back()->GetBottom() - (next ? dy : 0);
        if (!clearOfNext || !onPage || !tallEnough) return;
        system->SetTop(system->GetTop() + dy);
        for (auto it = staves.begin() + 1; it != staves.end(); ++it) {
            (*it)->SetTop((*it)->GetTop() - dy);
            if (StaffCP* shown = FindStaffCP(GetWindow(), *it))
                shown->SetOffset(shown->GetX(), shown->GetY() - dy);
        }
        system->SetHeight(system->GetHeight() - dy);
    } else {
        Staff* previous = *(at - 1);
        Staff* next = at + 1 != staves.end() ? *(at + 1) : nullptr;
        const int32_t low = previous->GetBottom();
        const int32_t high = next ? next->GetTop() : kNoStaffBelow;
        const int32_t top = staff->GetTop() + dy;
        // The whole staff stays between its neighbours: its top below the
        // staff above, its bottom line above the staff below.
        const int32_t bottom = staff->GetBottom() + dy;
        if (!(low < top && bottom < high)) return;
        if (!next && system->GetTop() + system->GetHeight() + dy > Document::_pageHeight) return;
        staff->SetTop(top);
        handle->SetOffset(handle->GetX(), handle->GetY() + dy);
        if (!next) system->SetHeight(system->GetHeight() + dy);
    }
    GetSheet()->DragUpdate();
}

void StaffCPDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
