#pragma once

#include "tools/drag/handles/HandleDrag.h"

#include <vector>

class IrregCP;
class IrregularCP;

// The drag of tuplet handles: every selected point of a tuplet bracket moves
// by the same delta. A hook end lengthens or shortens both hooks; an end of
// the bracket line moves that end and tilts the line about its middle (the
// other end moves the other way); the number's handle moves the whole
// bracket. The other handles of the tuplet follow so that they stay on it.
class IrregCPDrag : public HandleDrag {
public:
    IrregCPDrag(int32_t x, int32_t y, WindowZuna* window, IrregCP* pressed,
                const std::vector<IrregCP*>& selected, bool clickDeselects);

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    // The first point of the set whose index is n; null when the set has none.
    static IrregCP* FindTupletHandle(IrregularCP* set, uint8_t n);
};
