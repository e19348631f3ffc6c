#pragma once

#include "tools/drag/handles/HandleDrag.h"

#include <vector>

class Measure;
class MeasureCP;
class System;

// The drag of bar-line handles: every selected bar-line handle moves by the
// same horizontal delta. The handle of a system's first bar line moves the
// start of its first measure and of every staff, an inner one trades width
// between its two measures, the right-edge handle moves the end of the last
// measure and of every staff (sub-staves of custom staves included). A move
// that would leave a measure no room after its header of clef, key and time
// signature or put the right one past the page's edge is refused for that
// handle alone; the first bar line stops at the system's start. The window is
// redrawn whole after the release.
class MeasureCPDrag : public HandleDrag {
public:
    MeasureCPDrag(int32_t x, int32_t y, WindowZuna* window, MeasureCP* pressed,
                  const std::vector<MeasureCP*>& selected, bool clickDeselects);

    bool CanMove(int32_t dx, int32_t) override { return dx != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    // Whether the measure is the first of the system's measures ("m" when it has none).
    static bool IsFirstOfSystem(System* system, Measure* measure);

private:
    // Shows the system respaced: what the move reshaped is filed again and repainted.
    void ShowRespaced(GraphicPort* port, System* system, const std::vector<Measure*>& measures, bool staves);
    // Puts the shown stem handles of the measure's chords at their stems' ends again.
    void MoveStemHandles(GraphicPort* port, WindowZuna* window, System* system, Measure* measure);
};
