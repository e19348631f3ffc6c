#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class MeasureStaff;
class MovingClaf;

// The drag of a clef change inside its measure, sideways only, in thousandths
// of the measure's usable width. It stays between the chords and rests of
// its staff next to it, so that no note passes under another clef than the
// one its pitch was written for, and inside the measure.
class ClafDrag : public Dragger {
public:
    ClafDrag(int32_t x, int32_t y, WindowSheet* sheet, MovingClaf* clef, GraphicPort* port);
    ~ClafDrag() override;

    bool CanMove(int32_t dx, int32_t) override { return dx != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

private:
    MovingClaf* _clef;
    MeasureStaff* _cell;
    GraphicPort* _port;
    int32_t _low;
    int32_t _high;
    ObjList _dragged;
};
