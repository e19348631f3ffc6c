/*
 * Drags a line mark that has a start and an end, with one template for three kinds of line that
 * differ in their anchor relation and a few switches. GripAt picks the part to move; then each
 * step copies the offsets into Ends, moves them, re-hangs anchors at bar lines, stores the result
 * and updates the sheet. An x counts within the measure of its own end. Anchors change at once and
 * offsets last, so each refusal stands before the chain change it guards.
 */
#include "tools/drag/LineMarkDrag.h"

#include "display/WindowSheet.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Trillo.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "tools/drag/AnchorChain.h"
#include "tools/drag/MeasureUnits.h"

#include <cstdlib>

namespace {
constexpr const char* kLineMarkDragFile = "LineMarkDrag";
constexpr int32_t kLineMeasure = MeasureUnits::kWhole;
constexpr int32_t kLineTwoMeasures = 2 * MeasureUnits::kWhole;

// What tells the three lines apart: their anchor relation, whether the start
// can be grabbed, and whether an end pulled back onto the start's left stops
// at the start.
template <class Line> struct LineMarkKind;
template <> struct LineMarkKind<Ottava> {
    using Rel = OttavaMarkOttavaRel;
    static constexpr bool kStartGrip = true;
    static constexpr bool kEndStopsAtStart = true;
};
template <> struct LineMarkKind<Pedale> {
    using Rel = PedaleMarkPedaleRel;
    // A press near the start of this line moves the whole line.
    static constexpr bool kStartGrip = false;
    static constexpr bool kEndStopsAtStart = false;
};
template <> struct LineMarkKind<Trillo> {
    using Rel = TrilloMarkTrilloRel;
    static constexpr bool kStartGrip = true;
    static constexpr bool kEndStopsAtStart = false;
};
template <class Line> using LineChain = AnchorChain<typename LineMarkKind<Line>::Rel>;

// Only the horizontal distance counts, so a press at any height can take an end. The type is
// deduced from the line argument, which has no other use here.
template <class Line>
bool LineEndNear(GraphicPort* port, Line* line, MeasureStaff* cell, System* clicked, Point end, Point at) {
    Measure* measure = LineChain<Line>::MeasureOf(cell);
    if (clicked && measure && SystemMeasureRel::GetSystem(measure) != clicked) return false;
    (void)port;
    (void)line;
    return std::abs(at.h - end.h) < LineMarkDrag<Line>::kGripReach;
}
} // namespace

// The end is tried before the start, so on a line short enough for both to be in reach the press
// takes the end.
template <class Line>
typename LineMarkDrag<Line>::Grip LineMarkDrag<Line>::GripAt(GraphicPort* port, Line* line, System* clicked,
                                                             Point at) {
    using Chain = LineChain<Line>;
    MeasureStaff* first = Chain::CellOf(Chain::First(line, kLineMarkDragFile));
    MeasureStaff* last = Chain::CellOf(Chain::Last(line, kLineMarkDragFile));
    if (LineEndNear(port, line, last, clicked, line->EndPoint(port), at)) return Grip::kEnd;
    if (LineMarkKind<Line>::kStartGrip && LineEndNear(port, line, first, clicked, line->StartPoint(port), at))
        return Grip::kStart;
    return Grip::kAll;
}

// The sheet works with the member list lent here until EndSheetDrag. The grabbed cell helps to
// choose the anchor shown and gives the line space for the later steps, which stays 0 without a
// staff.
template <class Line>
LineMarkDrag<Line>::LineMarkDrag(Grip grip, const MeasureStaffCrd& grabbed, Line* line, int32_t x, int32_t y,
                                 WindowSheet* sheet, GraphicPort* port)
    : Dragger(x, y, sheet), _grip(grip), _grabbed(grabbed), _line(line), _port(port), _lineSpace(0) {
    MeasureStaff* cell = grabbed.GetMeasureStaff();
    if (cell && cell->GetStaff()) _lineSpace = cell->GetStaff()->GetLineSpace();
    DrawPatch* shown = LineChain<Line>::Dragged(line, sheet, grabbed.GetMeasureStaff());
    if (!shown) AssertFailed("mrk", kLineMarkDragFile, __LINE__);
    _dragged.Add(shown);
    sheet->BeginDrag(&_dragged, true);
}

// Ends the sheet's drag also when FinishElement was never called.
template <class Line> LineMarkDrag<Line>::~LineMarkDrag() {
    EndSheetDrag();
}

// Read from the chain anew at each call, since a step may re-hang the first or last anchor halfway
// through.
template <class Line> MeasureStaff* LineMarkDrag<Line>::S1() const {
    return LineChain<Line>::CellOf(LineChain<Line>::First(_line, kLineMarkDragFile));
}
template <class Line> MeasureStaff* LineMarkDrag<Line>::S2() const {
    return LineChain<Line>::CellOf(LineChain<Line>::Last(_line, kLineMarkDragFile));
}
template <class Line> Measure* LineMarkDrag<Line>::M1() const {
    return LineChain<Line>::MeasureOf(S1());
}
template <class Line> Measure* LineMarkDrag<Line>::M2() const {
    return LineChain<Line>::MeasureOf(S2());
}
// An end belongs to its measure from -H, where the header begins, to kLineMeasure, the closing bar
// line.
template <class Line> int32_t LineMarkDrag<Line>::H(Measure* measure) const {
    return MeasureUnits::HeaderShare(_port, measure, _lineSpace);
}
template <class Line> int32_t LineMarkDrag<Line>::DX(Measure* measure, int32_t dx) const {
    return MeasureUnits::StepX(_port, measure, _lineSpace, dx);
}

// Tests both ends against their limits first and only then re-hangs anchors. Each end may cross
// one bar line in a step, so a long pull has to arrive in several steps.
template <class Line> bool LineMarkDrag<Line>::MoveAll(Ends& e, int32_t dx, int32_t dy) {
    using Chain = LineChain<Line>;
    const int32_t step = MeasureUnits::StepY(_lineSpace, dy);
    e.x1 += DX(M1(), dx);
    e.x2 += DX(M2(), dx);
    e.y1 += step;
    e.y2 += step;
    if (e.x1 < -H(M1()) && (!Chain::PreviousToEnter(S1()) || e.x1 < -kLineMeasure)) return false;
    if (e.x1 > kLineTwoMeasures || e.x2 < -kLineMeasure) return false;
    if (e.x2 > kLineMeasure && (!Chain::NextToEnter(S2()) || e.x2 > kLineTwoMeasures)) return false;
    // On a single cell the start must stay left of the end; the crossings below build on that
    // order.
    if (e.x1 >= e.x2 && S1() == S2()) return false;
    // The chain grows before it shrinks. When a line inside one measure passes the bar line whole,
    // the end gets its new anchor here, and only then is the first one dropped.
    if (e.x2 > kLineMeasure) {
        MeasureStaff* next = Chain::NextToEnter(S2());
        Chain::Append(_line, next);
        e.x2 -= kLineMeasure + H(Chain::MeasureOf(next));
    }
    // The share of the measure being left is kept, because M1 changes with Prepend. With a whole
    // of 1000 and a share of 80, x1 -100 becomes 980.
    if (const int32_t h1 = H(M1()); e.x1 < -h1) {
        Chain::Prepend(_line, Chain::PreviousToEnter(S1()));
        e.x1 += kLineMeasure + h1;
    }
    if (e.x1 > kLineMeasure) {
        // Fetched before the drop, because S1 then names another cell.
        MeasureStaff* next = Chain::Next(S1());
        Chain::DropFirst(_line, GetSheet(), _dragged, kLineMarkDragFile);
        e.x1 -= kLineMeasure + H(Chain::MeasureOf(next));
    }
    if (const int32_t h2 = H(M2()); e.x2 < -h2) {
        Chain::DropLast(_line, GetSheet(), _dragged, kLineMarkDragFile);
        e.x2 += kLineMeasure + h2;
    }
    return true;
}

// Moves the start sideways only; the height of the line stays. With no measure before it, the
// start stops at the left edge of its own, header included.
template <class Line> bool LineMarkDrag<Line>::MoveStart(Ends& e, int32_t dx) {
    using Chain = LineChain<Line>;
    e.x1 += DX(M1(), dx);
    // One travel limit for every line: one measure either way from where the start stands.
    if (e.x1 < -kLineMeasure || e.x1 > kLineTwoMeasures) return false;
    if (e.x2 <= e.x1 && M1() == M2()) return false;
    if (const int32_t h1 = H(M1()); e.x1 < -h1) {
        if (MeasureStaff* previous = Chain::PreviousToEnter(S1())) {
            Chain::Prepend(_line, previous);
            e.x1 += kLineMeasure + h1;
        } else {
            e.x1 = -h1;
        }
    } else if (e.x1 > kLineMeasure) {
        if (MeasureStaff* next = Chain::Next(S1()); next && !Chain::Single(_line, kLineMarkDragFile)) {
            // The new x is worked out before anything is dropped, so a refusal leaves the chain
            // whole. With a whole of 1000 and a header of 80, x1 1200 becomes 120; if the end
            // stands at 100 in that measure, the step is refused.
            const int32_t x1 = e.x1 - (kLineMeasure + H(Chain::MeasureOf(next)));
            // A start that passes into the end's measure stays left of the end.
            if (next == S2() && x1 >= e.x2) return false;
            Chain::DropFirst(_line, GetSheet(), _dragged, kLineMarkDragFile);
            e.x1 = x1;
        }
    }
    return true;
}

// Moves the end sideways only. To the right the line takes in a further measure; to the left it
// gives up its last anchor, or stops at the measure's left edge when that anchor is its only one.
template <class Line> bool LineMarkDrag<Line>::MoveEnd(Ends& e, int32_t dx) {
    using Chain = LineChain<Line>;
    e.x2 += DX(M2(), dx);
    if (e.x2 < -kLineMeasure) return false;
    if (e.x2 > kLineMeasure && (!Chain::NextToEnter(S2()) || e.x2 > kLineTwoMeasures)) return false;
    if (e.x2 <= e.x1 && M1() == M2()) return false;
    if (const int32_t h2 = H(M2()); e.x2 < -h2) {
        // Going back, the end may only enter a measure the line already covers, so a single anchor
        // is never dropped.
        if (MeasureStaff* previous = Chain::Previous(S2());
            previous && !Chain::Single(_line, kLineMarkDragFile)) {
            // Every line lands in the preceding measure at its x there, header included.
            const int32_t x2 = e.x2 + kLineMeasure + h2;
            // An end that passes back into the start's measure stays right of the start.
            if (previous == S1() && x2 <= e.x1) return false;
            Chain::DropLast(_line, GetSheet(), _dragged, kLineMarkDragFile);
            e.x2 = x2;
        } else {
            e.x2 = -h2;
        }
    } else if (e.x2 > kLineMeasure) {
        // A cell is certain here, since the step was refused above when none could be entered.
        MeasureStaff* next = Chain::NextToEnter(S2());
        Chain::Append(_line, next);
        e.x2 -= kLineMeasure + H(Chain::MeasureOf(next));
    }
    if (LineMarkKind<Line>::kEndStopsAtStart && M1() == M2() && e.x2 < e.x1) e.x2 = e.x1;
    return true;
}

// Only an offset that differs is set, so a drag of one end leaves the other alone.
template <class Line> void LineMarkDrag<Line>::Store(const Ends& e) {
    const Point start{e.x1, e.y1};
    const Point end{e.x2, e.y2};
    if (!(start == _line->GetOffset())) _line->SetOffset(start);
    if (!(end == _line->GetEndOffset())) _line->SetEndOffset(end);
}

// The anchor lent before may have been dropped in this step, so the list is filled afresh. The
// sheet is updated only while it still has dragged objects.
template <class Line> void LineMarkDrag<Line>::ShowStep() {
    // The list lent to the sheet holds the first anchor only.
    _dragged = ObjList();
    _dragged.Add(LineChain<Line>::First(_line, kLineMarkDragFile));
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

// A refused step returns before Store, so the line keeps its offsets.
template <class Line>
void LineMarkDrag<Line>::MoveElement(GraphicPort*, void*, int32_t dx, int32_t dy, bool) {
    const Point start = _line->GetOffset();
    const Point end = _line->GetEndOffset();
    Ends e{start.h, start.v, end.h, end.v};
    bool applied = false;
    switch (_grip) {
    case Grip::kAll:
        applied = MoveAll(e, dx, dy);
        break;
    case Grip::kStart:
        applied = MoveStart(e, dx);
        break;
    case Grip::kEnd:
        applied = MoveEnd(e, dx);
        break;
    }
    if (!applied) {
        RefuseStep();
        return;
    }
    Store(e);
    ShowStep();
}

template <class Line> void LineMarkDrag<Line>::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}

// The member templates are defined in this source file, so other sources can link only to the
// kinds named here. A further kind needs its own LineMarkKind and a line here.
template class LineMarkDrag<Ottava>;
template class LineMarkDrag<Pedale>;
template class LineMarkDrag<Trillo>;
