#pragma once

#include "tools/drag/handles/HandleDrag.h"

#include <vector>

class StemCP;

// The drag of stem handles: every selected stem handle moves by the same
// vertical delta and its stem's free end follows, never reaching the end
// that touches the note heads. The chords are redrawn live; at the release
// they and their tuplet brackets are filed again.
class StemCPDrag : public HandleDrag {
public:
    StemCPDrag(int32_t x, int32_t y, WindowZuna* window, StemCP* pressed,
               const std::vector<StemCP*>& selected, bool clickDeselects);

    bool CanMove(int32_t dx, int32_t dy) override { return dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;
};
