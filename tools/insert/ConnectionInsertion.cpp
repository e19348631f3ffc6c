/*
 * Takes port, sheet and document from the one window, so the toggle works on parts that belong
 * together.
 */
#include "tools/insert/ConnectionInsertion.h"

#include "display/WindowZuna.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "port/WinPort.h"

namespace ConnectionInsertion {

void SetStaffConnections(WindowZuna* window, const std::vector<AllStaff*>& groups, uint8_t kind) {
    ToggleStaffConnections(window->GetPort(), window->GetSheet(), window->GetDocument(), groups, kind);
}

} // namespace ConnectionInsertion
