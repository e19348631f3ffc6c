/*
 * Carries a hairpin along with the pointer, step by step. Each step copies the stored offsets into
 * a Wedge, one of three move methods changes the copy and re-hangs the anchors through
 * AnchorChain, and then the copy is written back and the sheet updated. An x counts within the
 * measure of its own end, so crossing a bar line changes both the anchors and the x. The anchors
 * change at once but the offsets only at the end, so a move method must give its refusals before
 * it first touches the chain.
 */
#include "tools/drag/HairpinDrag.h"

#include "display/WindowSheet.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "tools/drag/AnchorChain.h"
#include "tools/drag/MeasureUnits.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char* kHairpinDragFile = "HairpinDrag";
constexpr int32_t kHairpinMeasure = MeasureUnits::kWhole;
constexpr int32_t kHairpinTwoMeasures = 2 * MeasureUnits::kWhole;
using HairpinChain = AnchorChain<HairpinMarkHairpinRel>;

// Grip and press are both counted from a system's edges, so a press on one system could match a
// grip on another by its numbers alone; the system test rules that out.
bool HairpinNear(MeasureStaff* cell, System* clicked, Point grip, Point at) {
    Measure* measure = HairpinChain::MeasureOf(cell);
    if (clicked && measure && SystemMeasureRel::GetSystem(measure) != clicked) return false;
    return std::abs(at.h - grip.h) < HairpinDrag::kGripReach &&
           std::abs(at.v - grip.v) < HairpinDrag::kGripReach;
}
} // namespace

// The vertex is the left end of a crescendo and the right end of a diminuendo. The first match
// wins, so on a tiny wedge the upper corner goes before the vertex. A press near no grip gives
// kAll, even when it lies off the wedge.
HairpinDrag::Grip HairpinDrag::GripAt(GraphicPort* port, Hairpin* hairpin, System* clicked, Point at) {
    const bool crescendo = hairpin->GetKind() == Hairpin::kCrescendo;
    MeasureStaff* vertexCell = crescendo ? hairpin->StartMeasureStaff() : hairpin->EndMeasureStaff();
    MeasureStaff* openCell = crescendo ? hairpin->EndMeasureStaff() : hairpin->StartMeasureStaff();
    if (HairpinNear(openCell, clicked, hairpin->LegEndPoint(port), at)) return Grip::kUpperEnd;
    if (HairpinNear(vertexCell, clicked, hairpin->ApexPoint(port), at)) return Grip::kVertex;
    if (HairpinNear(openCell, clicked, hairpin->MirrorLegEndPoint(port), at)) return Grip::kLowerEnd;
    return Grip::kAll;
}

bool HairpinDrag::OpenNewWedge(GraphicPort* port, Hairpin* hairpin, int32_t lineSpace) {
    const Point apex = hairpin->GetOffset();
    if (!(apex == hairpin->GetEndOffset())) return false;
    Measure* measure =
        HairpinChain::MeasureOf(HairpinChain::CellOf(HairpinChain::First(hairpin, kHairpinDragFile)));
    const int32_t usable = measure ? MeasureUnits::Usable(port, measure, lineSpace) : 0;
    int32_t length = 0;
    // With a line space of 100 and 2000 usable units, 5 * 100 / 2000 gives a quarter of the
    // measure. The product is taken in double so that it cannot overflow; without usable width the
    // length stays 0.
    if (usable > 0)
        length = static_cast<int32_t>(static_cast<double>(kNewLength) * lineSpace * kHairpinMeasure / usable);
    // An apex past the bar line would make the upper bound negative, and std::clamp needs its
    // bounds in order.
    length = std::clamp(length, 0, std::max(0, kHairpinMeasure - apex.h));
    hairpin->SetEndOffset(Point{apex.h + length, apex.v - kNewHalfOpening});
    return true;
}

// The sheet is lent the member list itself, so the drag must be ended before this object goes. The
// line space stays 0 when the grabbed position has no cell or no staff.
HairpinDrag::HairpinDrag(Grip grip, const MeasureStaffCrd& grabbed, Hairpin* hairpin, int32_t x, int32_t y,
                         WindowSheet* sheet, GraphicPort* port)
    : Dragger(x, y, sheet), _grip(grip), _grabbed(grabbed), _hairpin(hairpin), _port(port), _lineSpace(0) {
    MeasureStaff* cell = grabbed.GetMeasureStaff();
    if (cell && cell->GetStaff()) _lineSpace = cell->GetStaff()->GetLineSpace();
    DrawPatch* shown = HairpinChain::Dragged(hairpin, sheet, grabbed.GetMeasureStaff());
    if (!shown) AssertFailed("mrk", kHairpinDragFile, __LINE__);
    _dragged.Add(shown);
    sheet->BeginDrag(&_dragged, true);
}

void HairpinDrag::SizeFromPress(int32_t fromPress) {
    _fromPress = fromPress;
    _atPress = true;
    _sizing = true;
}

// With _fromPress 400, a pointer 15 to the right of the press comes in as dx -385 and still counts
// as a click; at 30 to the right (dx -370) the drag begins and the open end jumps back to the
// pointer. After that, a return to the press is a move like any other.
bool HairpinDrag::CanMove(int32_t dx, int32_t dy) {
    if (_atPress) {
        // The pointer measured from the press, not from the open end.
        if (std::abs(dx + _fromPress) <= kClickSlop && std::abs(dy) <= kClickSlop) return false;
        _atPress = false;
    }
    return dx != 0 || dy != 0;
}

HairpinDrag::~HairpinDrag() {
    EndSheetDrag();
}

// The end cells and measures are read from the chain at every call, because the re-attachments
// below change them in the middle of a step.
MeasureStaff* HairpinDrag::S1() const {
    return HairpinChain::CellOf(HairpinChain::First(_hairpin, kHairpinDragFile));
}
MeasureStaff* HairpinDrag::S2() const {
    return HairpinChain::CellOf(HairpinChain::Last(_hairpin, kHairpinDragFile));
}
Measure* HairpinDrag::M1() const {
    return HairpinChain::MeasureOf(S1());
}
Measure* HairpinDrag::M2() const {
    return HairpinChain::MeasureOf(S2());
}
// The header lies to the left of x 0, so an end stands inside its measure from -H(measure) up to
// kHairpinMeasure.
int32_t HairpinDrag::H(Measure* measure) const {
    return MeasureUnits::HeaderShare(_port, measure, _lineSpace);
}
int32_t HairpinDrag::DX(Measure* measure, int32_t dx) const {
    return MeasureUnits::StepX(_port, measure, _lineSpace, dx);
}
bool HairpinDrag::SingleAnchor() const {
    return HairpinChain::Single(_hairpin, kHairpinDragFile);
}

// The callers first make sure that there is a cell to enter.
int32_t HairpinDrag::Append() {
    MeasureStaff* next = HairpinChain::NextToEnter(S2());
    HairpinChain::Append(_hairpin, next);
    return H(HairpinChain::MeasureOf(next));
}
int32_t HairpinDrag::Prepend() {
    MeasureStaff* previous = HairpinChain::PreviousToEnter(S1());
    HairpinChain::Prepend(_hairpin, previous);
    return H(HairpinChain::MeasureOf(previous));
}
void HairpinDrag::DropFirst() {
    HairpinChain::DropFirst(_hairpin, GetSheet(), _dragged, kHairpinDragFile);
}
void HairpinDrag::DropLast() {
    HairpinChain::DropLast(_hairpin, GetSheet(), _dragged, kHairpinDragFile);
}

// Two x values compare only within one measure. A crescendo with x1 300 and x2 250 turns into a
// diminuendo; equal values keep the direction.
void HairpinDrag::CheckDirection(Wedge& w) {
    if (M1() != M2()) return;
    if (w.direction == Hairpin::kCrescendo && w.x2 < w.x1) w.direction = Hairpin::kDiminuendo;
    if (w.direction == Hairpin::kDiminuendo && w.x2 > w.x1) w.direction = Hairpin::kCrescendo;
}

bool HairpinDrag::MoveAll(Wedge& w, int32_t dx, int32_t dy) {
    const int32_t step = MeasureUnits::StepY(_lineSpace, dy);
    // Each end is scaled by its own measure, so one pointer step can change x1 and x2 by different
    // amounts.
    w.x1 += DX(VertexMeasure(w), dx);
    w.x2 += DX(OpenMeasure(w), dx);
    w.y1 += step;
    w.y2 += step;
    const bool crescendo = w.direction == Hairpin::kCrescendo;
    const int32_t first = crescendo ? w.x1 : w.x2;
    const int32_t last = crescendo ? w.x2 : w.x1;
    // From here to the last refusal the chain is untouched, and first and last are the left and
    // right ends whatever the direction.
    if (first < -H(M1()) && (!HairpinChain::PreviousToEnter(S1()) || first < -kHairpinMeasure)) return false;
    if (last < -H(M2()) && last < -kHairpinMeasure) return false;
    if (first > kHairpinTwoMeasures) return false;
    if (last > kHairpinMeasure && (!HairpinChain::NextToEnter(S2()) || last > kHairpinTwoMeasures))
        return false;
    if (crescendo) {
        // With a whole of 1000 and a header of 80 in the measure entered, x2 1050 becomes -30, on
        // that header. Appending comes before DropFirst so that a wedge lying in one measure has a
        // second anchor before it loses its first.
        if (w.x2 > kHairpinMeasure) w.x2 -= kHairpinMeasure + Append();
        // The header share is taken before Prepend, since M1 is another measure afterwards. With a
        // share of 80, x1 -90 becomes 990 in the measure before.
        if (const int32_t f = H(M1()); w.x1 < -f) {
            Prepend();
            w.x1 += kHairpinMeasure + f;
        }
        if (w.x1 > kHairpinMeasure) {
            // The neighbour must be fetched before the drop, while S1 is still the cell being
            // left.
            MeasureStaff* next = HairpinChain::Next(S1());
            DropFirst();
            w.x1 -= kHairpinMeasure;
            if (next) w.x1 -= H(HairpinChain::MeasureOf(next));
        }
        CheckDirection(w);
        if (const int32_t b = H(OpenMeasure(w)); w.x2 < -b) {
            DropLast();
            w.x2 += kHairpinMeasure + b;
        }
    } else {
        if (w.x1 > kHairpinMeasure) w.x1 -= kHairpinMeasure + Append();
        if (const int32_t b = H(M1()); w.x2 < -b) {
            Prepend();
            w.x2 += kHairpinMeasure + b;
        }
        if (const int32_t f = H(M2()); w.x1 < -f) {
            DropLast();
            w.x1 += kHairpinMeasure + f;
        }
        CheckDirection(w);
        if (w.x2 > kHairpinMeasure) {
            // The next measure's header counts as at every crossing to the right.
            DropFirst();
            w.x2 -= kHairpinMeasure + H(M1());
        }
    }
    return true;
}

// Moves one end sideways and changes the opening. The vertical part is judged by itself: when it
// would turn the wedge over it is left out, and the sideways part still counts.
bool HairpinDrag::MoveOpenEnd(Wedge& w, int32_t dx, int32_t dy, bool lower) {
    const int32_t step = MeasureUnits::StepY(_lineSpace, dy);
    w.x2 += DX(OpenMeasure(w), dx);
    // The stored corner stays at or above the vertex line; a new wedge being
    // sized keeps at least the opening it was placed with, however a hand's
    // pointer, never quite level, strays down.
    const int32_t lowest = _sizing ? w.y1 - kNewHalfOpening : w.y1;
    if (!lower && w.y2 + step <= lowest) w.y2 += step;
    if (!lower && _sizing && w.y2 + step > lowest) w.y2 = std::max(w.y2, lowest);
    // The lower corner is a mirror, so pulling it down by 200 raises the stored corner from -500
    // to -700 and the wedge opens on both sides.
    if (lower && w.y2 - step <= w.y1) w.y2 -= step;
    if (w.x2 < -kHairpinMeasure) return false;
    // Only a crescendo has its open end on the right, where a new measure may be needed. A
    // diminuendo on a single anchor turns round below and stops at the bar line if no measure
    // follows.
    if (w.x2 > kHairpinMeasure && (w.x2 > kHairpinTwoMeasures ||
                                   (w.direction == Hairpin::kCrescendo && !HairpinChain::NextToEnter(S2()))))
        return false;
    if (const int32_t b = H(OpenMeasure(w)); w.x2 < -b) {
        // With one anchor, an end that leaves to the left becomes the left end, so the chain must
        // grow at the front instead of losing its last anchor.
        if (SingleAnchor()) w.direction = Hairpin::kDiminuendo;
        if (w.direction == Hairpin::kCrescendo) {
            DropLast();
            w.x2 += kHairpinMeasure + b;
        } else if (HairpinChain::PreviousToEnter(S1())) {
            Prepend();
            w.x2 += kHairpinMeasure + b;
        } else {
            w.x2 = -b;
        }
    }
    if (w.x2 > kHairpinMeasure) {
        if (SingleAnchor()) w.direction = Hairpin::kCrescendo;
        if (w.direction == Hairpin::kCrescendo) {
            if (HairpinChain::NextToEnter(S2()))
                w.x2 -= kHairpinMeasure + Append();
            else
                w.x2 = kHairpinMeasure;
        } else {
            DropFirst();
            w.x2 -= kHairpinMeasure + H(M1());
        }
    }
    return true;
}

// Both heights take the same step, which keeps the opening. The crossings mirror those of
// MoveOpenEnd with the directions exchanged: here the diminuendo has its moving end on the right.
bool HairpinDrag::MoveVertex(Wedge& w, int32_t dx, int32_t dy) {
    const int32_t step = MeasureUnits::StepY(_lineSpace, dy);
    w.x1 += DX(VertexMeasure(w), dx);
    w.y1 += step;
    w.y2 += step;
    if (w.x1 < -kHairpinMeasure) return false;
    if (w.x1 > kHairpinMeasure && (w.x1 > kHairpinTwoMeasures ||
                                   (w.direction == Hairpin::kDiminuendo && !HairpinChain::NextToEnter(S2()))))
        return false;
    if (const int32_t f = H(VertexMeasure(w)); w.x1 < -f) {
        // The turn comes before the choice below, which reads the direction to tell whether the
        // vertex gives up an anchor or needs a new one.
        if (SingleAnchor()) w.direction = Hairpin::kCrescendo;
        if (w.direction == Hairpin::kDiminuendo) {
            DropLast();
            w.x1 += kHairpinMeasure + f;
        } else if (HairpinChain::PreviousToEnter(S1())) {
            Prepend();
            w.x1 += kHairpinMeasure + f;
        } else {
            w.x1 = -f;
        }
    } else if (w.x1 > kHairpinMeasure) {
        if (SingleAnchor()) w.direction = Hairpin::kDiminuendo;
        if (w.direction == Hairpin::kCrescendo) {
            MeasureStaff* next = HairpinChain::Next(S1());
            DropFirst();
            w.x1 -= kHairpinMeasure;
            if (next) w.x1 -= H(HairpinChain::MeasureOf(next));
        } else if (HairpinChain::NextToEnter(S2())) {
            w.x1 -= kHairpinMeasure + Append();
        } else {
            w.x1 = kHairpinMeasure;
        }
    }
    return true;
}

void HairpinDrag::Store(const Wedge& w) {
    if (w.direction != _hairpin->GetKind()) _hairpin->SetKind(w.direction);
    const Point vertex{w.x1, w.y1};
    const Point open{w.x2, w.y2};
    if (!(vertex == _hairpin->GetOffset())) _hairpin->SetOffset(vertex);
    if (!(open == _hairpin->GetEndOffset())) _hairpin->SetEndOffset(open);
}

// The list is rebuilt after each step because the step may have dropped the anchor it held or put
// a new one in front.
void HairpinDrag::ShowStep() {
    // The list lent to the sheet holds the first anchor only.
    _dragged = ObjList();
    _dragged.Add(HairpinChain::First(_hairpin, kHairpinDragFile));
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

// The moves work on a copy, so a refused step leaves the hairpin's offsets and direction as they
// were.
void HairpinDrag::MoveElement(GraphicPort*, void*, int32_t dx, int32_t dy, bool) {
    const Point vertex = _hairpin->GetOffset();
    const Point open = _hairpin->GetEndOffset();
    Wedge w{_hairpin->GetKind(), vertex.h, vertex.v, open.h, open.v};
    bool applied = false;
    switch (_grip) {
    case Grip::kAll:
        applied = MoveAll(w, dx, dy);
        break;
    case Grip::kVertex:
        applied = MoveVertex(w, dx, dy);
        break;
    case Grip::kUpperEnd:
    case Grip::kLowerEnd:
        applied = MoveOpenEnd(w, dx, dy, _grip == Grip::kLowerEnd);
        break;
    }
    if (!applied) {
        RefuseStep();
        return;
    }
    CheckDirection(w);
    Store(w);
    ShowStep();
}

void HairpinDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
