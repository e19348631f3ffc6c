#pragma once

#include "tools/drag/handles/HandleDrag.h"

#include <vector>

class StaffCP;

// The drag of staff handles: every selected staff handle moves by the same
// vertical delta. The handle of a system's first staff moves the system's
// top while its other staves keep their place on the page; any other staff
// moves alone between its neighbours, and the last one also changes the
// system's height. A staff never reaches the staff above it or below it, a
// system never starts above the page's top or ends past its bottom, and a
// system is never made lower than its staves. The window is redrawn whole
// after the release.
class StaffCPDrag : public HandleDrag {
public:
    StaffCPDrag(int32_t x, int32_t y, WindowZuna* window, StaffCP* pressed,
                const std::vector<StaffCP*>& selected, bool clickDeselects);

    bool CanMove(int32_t, int32_t dy) override { return dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;
};
