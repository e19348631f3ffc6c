#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class Endings;
class GraphicPort;
class System;

// The drag of a repeat-ending bracket with the arrow, up and down only: the
// whole bracket, or its corner (the line moves while the lower ends of the
// hooks stay, so the hooks never shrink to nothing). The press must lie in
// the upper third of the hooks; near the bracket's left end, on the system
// where it begins, it takes the corner.
class EndDrag : public Dragger {
public:
    enum class Grip : uint8_t { kNone, kAll, kCorner };
    // Within this horizontal distance (exclusive) of the left hook, the press takes the corner.
    static constexpr int32_t kGripReach = 100;

    // The grip under the page point on the clicked system (kNone outside the
    // upper third of the hooks).
    static Grip GripAt(GraphicPort* port, Endings* endings, System* clicked, int32_t leftMargin, int32_t x,
                       int32_t y);

    EndDrag(Grip grip, Endings* endings, int32_t x, int32_t y, WindowSheet* sheet);
    ~EndDrag() override;

    bool CanMove(int32_t, int32_t dy) override { return dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    Grip GetGrip() const { return _grip; }

private:
    Grip _grip;
    Endings* _endings;
    ObjList _dragged;
};
