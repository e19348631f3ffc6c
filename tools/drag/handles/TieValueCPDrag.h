#pragma once

#include "tools/drag/handles/HandleDrag.h"

#include <vector>

class TieValue;
class TieValueCP;

// The drag of tie handles: every selected tie handle moves by the same
// vertical delta and its tie bows further or less, so that the curve follows
// the pointer on whichever side the tie bends; sideways motion is never used.
// The ties are redrawn live and filed again at the release, each handle then
// standing where its new curve puts it (as a full redraw places it).
class TieValueCPDrag : public HandleDrag {
public:
    TieValueCPDrag(int32_t x, int32_t y, WindowZuna* window, TieValueCP* pressed,
                   const std::vector<TieValueCP*>& selected, bool clickDeselects);

    bool CanMove(int32_t, int32_t dy) override { return dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    // The tie's curvature after a downward step of `step` thousandths of the
    // line space: the stored value grows when the tie bends below (by its
    // placement, or by its first stem when it is the only automatic tie of
    // its two chords) and shrinks when it bends above.
    static int32_t CurvatureAfter(TieValue* tie, int32_t step);

private:
    std::vector<TieValueCP*> _handles;
};
