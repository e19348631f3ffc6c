#pragma once

#include <cstdint>
#include <vector>

class AllStaff;
class WindowZuna;

// The connection buttons of the staff dialogs on a window: the connection of
// the kind over the run of the groups toggled in every system of the window's
// document (ToggleStaffConnections, with the window's port and sheet). Runs
// inside the caller's edit step; the caller redraws afterwards.
namespace ConnectionInsertion {

void SetStaffConnections(WindowZuna* window, const std::vector<AllStaff*>& groups, uint8_t kind);

} // namespace ConnectionInsertion
