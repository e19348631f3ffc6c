#pragma once

#include "display/ObjList.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "port/Point.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class Measure;
class MeasureStaff;
class System;

// The drag of an octave line (Ottava), a pedal line (Pedale) or a trill line
// (Trillo) with the arrow, by the grip under the press: the whole line in
// both directions, or its start or its end sideways (the pedal line has no
// start grip). An end that passes a bar line moves its anchor into the
// neighbouring measure of the same document staff, across system and page
// breaks. A step that would carry an end more than one measure or past the
// score's last measure, a whole-line step that would carry the start before
// the first measure or onto the end inside one measure staff, and an end
// step that would cross the other end inside one measure or carry it over a
// bar line past the other end, are refused as a whole (the motion adds up until a step is accepted); a
// dragged start stops at the staff's first bar line.
template <class Line> class LineMarkDrag : public Dragger {
public:
    enum class Grip : uint8_t { kAll, kStart, kEnd };
    // Within this horizontal distance (exclusive) in page units of an end,
    // the press takes that end.
    static constexpr int32_t kGripReach = 100;

    // The grip under the point (x from the left edge of the clicked system):
    // only x is compared, and only with an end that stands on that system.
    static Grip GripAt(GraphicPort* port, Line* line, System* clicked, Point at);

    LineMarkDrag(Grip grip, const MeasureStaffCrd& grabbed, Line* line, int32_t x, int32_t y,
                 WindowSheet* sheet, GraphicPort* port);
    ~LineMarkDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    Grip GetGrip() const { return _grip; }

private:
    struct Ends {
        int32_t x1, y1, x2, y2;
    };
    bool MoveAll(Ends& e, int32_t dx, int32_t dy);
    bool MoveStart(Ends& e, int32_t dx);
    bool MoveEnd(Ends& e, int32_t dx);
    void Store(const Ends& e);
    void ShowStep();

    MeasureStaff* S1() const;
    MeasureStaff* S2() const;
    Measure* M1() const;
    Measure* M2() const;
    int32_t H(Measure* measure) const;
    int32_t DX(Measure* measure, int32_t dx) const;

    Grip _grip;
    MeasureStaffCrd _grabbed;
    Line* _line;
    GraphicPort* _port;
    int32_t _lineSpace;
    ObjList _dragged;
};

class Ottava;
class Pedale;
class Trillo;
extern template class LineMarkDrag<Ottava>;
extern template class LineMarkDrag<Pedale>;
extern template class LineMarkDrag<Trillo>;
