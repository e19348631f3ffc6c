#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class Beam;
class System;
class WindowZuna;

// The drag of a beam with the arrow, up and down only, by the third of its
// width under the press: the first third tilts it by its start, the last by
// its end, the middle shifts it whole. The stem (or rest) at a moved end
// follows, and every stem under the beam is fitted to the straight line
// between its ends at each step; at the release a nearly horizontal beam is
// made exactly horizontal and fitted once more. The handle sets the window
// shows for the tuplets of the beam's members are then built at their
// brackets' new places.
class BeamDrag : public Dragger {
public:
    enum class Grip : uint8_t { kNone, kStart, kWhole, kEnd };
    // Within this slope (exclusive, both signs) a released beam is levelled.
    static constexpr float kLevelSlope = 0.075f;

    // The third of the beam under the page point; kNone outside the beam's
    // width or exactly on a boundary between thirds.
    static Grip GripAt(GraphicPort* port, Beam* beam, System* system, int32_t leftMargin, int32_t x);
    // Sets the end of a nearly horizontal beam to the start's height.
    static void LevelBeam(GraphicPort* port, Beam* beam);

    BeamDrag(Grip grip, int32_t x, int32_t y, WindowZuna* window, Beam* beam, System* system);
    ~BeamDrag() override;

    bool CanMove(int32_t, int32_t dy) override { return dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    Grip GetGrip() const { return _grip; }

private:
    // Builds the shown handle sets of the members' tuplets again.
    void RebuildMemberTupletHandles();

    WindowZuna* _window;
    Grip _grip;
    Beam* _beam;
    System* _system;
    ObjList _dragged;
};
