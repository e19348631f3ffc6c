#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class MeasureStaff;
class Pause;
class WindowZuna;

// The drag of a rest with the arrow. The first axis along which the pointer
// moves more than kLockDistance page units decides for the whole drag:
// sideways the rest moves in thousandths of its measure's usable width, kept
// between its neighbours in the voice; up or down in thousandths of the line
// space, a whole or half rest by whole staff spaces counted from the staff's
// bottom line. At the release the beam the rest belongs to is fitted again
// and the rest's attributes and tuplet handles are drawn at its new place.
class PauseDrag : public Dragger {
public:
    static constexpr int32_t kLockDistance = 10;

    PauseDrag(int32_t x, int32_t y, WindowZuna* window, Pause* rest);
    ~PauseDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override;
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    bool HorizontalLock() const { return _horizontal; }
    bool VerticalLock() const { return _vertical; }

private:
    // The stored x range the rest may take: strictly between its neighbours.
    void SidewaysLimits(int32_t& low, int32_t& high) const;
    void Refile(GraphicPort* port);

    WindowZuna* _window;
    Pause* _rest;
    MeasureStaff* _cell;
    bool _horizontal = false;
    bool _vertical = false;
    int32_t _trackY;
    int32_t _startX;
    ObjList _dragged;
};
