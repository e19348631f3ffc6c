#pragma once

#include "display/ObjList.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "port/Point.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class Hairpin;
class Measure;
class MeasureStaff;
class System;

// The drag of a hairpin with the arrow, by the grip under the press: the
// whole wedge (both ends, both directions), its vertex (the opening keeps its
// size), or one corner of its open end (the stored upper corner or its mirror
// below the vertex line; the opening never turns over). An end that passes a
// bar line moves its anchor into the neighbouring measure of the same
// document staff, across system and page breaks; a wedge whose ends change
// sides inside one measure turns from crescendo to diminuendo or back. A step
// that would carry an end more than one measure, past the score's last
// measure, or (whole wedge) before its first, is refused as a whole; a
// dragged vertex or corner stops at the staff's first and last bar lines.
class HairpinDrag : public Dragger {
public:
    enum class Grip : uint8_t { kAll, kVertex, kUpperEnd, kLowerEnd };
    // Within this distance (exclusive) in page units of a grip point, in each
    // coordinate compared, the press takes that grip.
    static constexpr int32_t kGripReach = 100;

    // The grip under the point (x from the left edge of the clicked system, y
    // from its top); a grip counts only on the system where it stands.
    static Grip GripAt(GraphicPort* port, Hairpin* hairpin, System* clicked, Point at);
    // A wedge just placed stands closed at the click, where nothing of it
    // shows: it opens by one line space at its end and reaches a few line
    // spaces to the right, short of its measure's end, so that a click alone
    // shows a crescendo and a sideways pull keeps it open. A wedge that is
    // already open or long is left as it is; true when it was opened.
    static bool OpenNewWedge(GraphicPort* port, Hairpin* hairpin, int32_t lineSpace);
    // The new wedge's half opening (thousandths of the line space) and length (line spaces).
    static constexpr int32_t kNewHalfOpening = 500;
    static constexpr int32_t kNewLength = 5;
    // How far (page units, each coordinate) the pointer may stray from the
    // press of a new wedge and still make a click.
    static constexpr int32_t kClickSlop = 20;

    HairpinDrag(Grip grip, const MeasureStaffCrd& grabbed, Hairpin* hairpin, int32_t x, int32_t y,
                WindowSheet* sheet, GraphicPort* port);
    ~HairpinDrag() override;

    // A new wedge sized from the press: the drag starts at its open end,
    // `fromPress` page units right of the press, so that the end follows the
    // pointer; pulled up, the wedge opens wider, but it keeps at least its
    // opening of a line space however the pointer strays down; while the
    // pointer stays at the press (a click), nothing moves.
    void SizeFromPress(int32_t fromPress);
    bool CanMove(int32_t dx, int32_t dy) override;
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    Grip GetGrip() const { return _grip; }

private:
    // The wedge as the moves change it: the vertex (x1, y1), the stored open
    // corner (x2, y2) and the direction (0 crescendo, 1 diminuendo).
    struct Wedge {
        uint8_t direction;
        int32_t x1, y1, x2, y2;
    };
    bool MoveAll(Wedge& w, int32_t dx, int32_t dy);
    bool MoveVertex(Wedge& w, int32_t dx, int32_t dy);
    bool MoveOpenEnd(Wedge& w, int32_t dx, int32_t dy, bool lower);
    void CheckDirection(Wedge& w);
    void Store(const Wedge& w);
    void ShowStep();

    MeasureStaff* S1() const;
    MeasureStaff* S2() const;
    Measure* M1() const;
    Measure* M2() const;
    Measure* VertexMeasure(const Wedge& w) const { return w.direction == 0 ? M1() : M2(); }
    Measure* OpenMeasure(const Wedge& w) const { return w.direction == 0 ? M2() : M1(); }
    int32_t H(Measure* measure) const;
    int32_t DX(Measure* measure, int32_t dx) const;
    bool SingleAnchor() const;
    // The re-attachments; each answers the header share of the new end measure.
    int32_t Append();
    int32_t Prepend();
    void DropFirst();
    void DropLast();

    Grip _grip;
    MeasureStaffCrd _grabbed;
    Hairpin* _hairpin;
    GraphicPort* _port;
    int32_t _lineSpace;
    ObjList _dragged;
    // The sizing drag's distance from the press to the open end, and whether
    // the pointer is still at the press.
    int32_t _fromPress = 0;
    bool _atPress = false;
    bool _sizing = false; // a new wedge's length drawn out from the press
};
