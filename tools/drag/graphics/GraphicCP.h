#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"

#include <cstdint>

class GraphicObj;

// The common part of the handles of free graphic objects: a square of 100
// page units centred on the point it stands for, on the page of the measure
// staff in which the object hangs. It keeps a copy of that coordinate, the
// object and a flag that tells which point of the object it moves (a line's
// first point 1 and second 0; a box's first corner 0, second 1, centre 2; a
// group's centre 0). Dragging it runs GraphicCPDrag.
class GraphicCP : public ControlPoint {
public:
    GraphicCP(int32_t x, int32_t y, const MeasureStaffCrd& coordinate, GraphicObj* object, uint8_t flag);
    ~GraphicCP() override;

    void SetSelected(bool flag, WindowZuna* window) override;
    bool IsBoundTo(const void* object) const override;

    // Moves the handle so that its square is centred on the point (offsets of
    // the handle frame: x from the page's left margin, y from the system's top).
    void CentreOn(Point point);
    Point Centre() const;

    MeasureStaffCrd* GetCrd() { return &_crd; }
    GraphicObj* GetObject() const { return _object; }
    uint8_t GetFlag() const { return _flag; }

private:
    MeasureStaffCrd _crd;
    GraphicObj* _object;
    uint8_t _flag;
};
