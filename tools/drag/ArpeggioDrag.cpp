/*
 * Finds which part of an arpeggio a page point grips and then moves the lower end or the whole
 * sign with the mouse. Both ends are stored relative to their measure and staff, so GripAt
 * converts them to page points, while MoveElement converts each mouse step into stored units. The
 * constructor hands the sheet a list holding the arpeggio, and that drag stays open until
 * FinishElement or the destructor ends it. The measure staff found at the start is kept in _cell
 * and follows the arpeggio over bar lines.
 */
#include "tools/drag/ArpeggioDrag.h"

#include "display/WindowSheet.h"
#include "model/marks/MeasureStaffText.h"
#include "model/notes/Arpeggio.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/drag/MeasureUnits.h"
#include "tools/drag/StaffSymbolDrag.h"

#include <cstdlib>

namespace {
// Gives 0 when there is no cell or no staff.
int32_t ArpeggioLineSpace(MeasureStaff* cell) {
    return cell && cell->GetStaff() ? cell->GetStaff()->GetLineSpace() : 0;
}

// The page point of a stored end of the arpeggio.
Point ArpeggioPagePoint(GraphicPort* port, MeasureStaff* cell, int32_t leftMargin, Point stored) {
    Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Staff* staff = cell->GetStaff();
    if (!measure || !system || !staff) return Point{0, 0};
    const int32_t lineSpace = staff->GetLineSpace();
    // The stored x is a share of the usable width, which begins after the header. With a width of
    // 1000 and 800 usable, the header is 200, and half of kWhole lands 600 from the measure's left
    // edge.
    const int32_t header = measure->GetWidth() - MeasureUnits::Usable(port, measure, lineSpace);
    const int32_t usable = MeasureUnits::Usable(port, measure, lineSpace);
    return Point{leftMargin + measure->GetLeft() - system->GetLeft() + header +
                     int32_t(int64_t(usable) * stored.h / MeasureUnits::kWhole),
                 system->GetTop() + staff->GetTop() +
                     int32_t(int64_t(stored.v) * lineSpace / MeasureUnits::kWhole)};
}
} // namespace

ArpeggioDrag::Grip ArpeggioDrag::GripAt(GraphicPort* port, Arpeggio* arpeggio, int32_t leftMargin, int32_t x,
                                        int32_t y) {
    MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(arpeggio);
    if (!cell) return Grip::kNone;
    const Point top = ArpeggioPagePoint(port, cell, leftMargin, arpeggio->GetTopPoint());
    const Point bottom = ArpeggioPagePoint(port, cell, leftMargin, arpeggio->GetBottomPoint());
    // Only the upper end's x counts, and the reach is exclusive. With the upper end at x 500 and
    // the lower at y 900, the point (599, 801) grips the lower end, (599, 800) the whole sign and
    // (600, 801) nothing.
    if (std::abs(x - top.h) >= kGripReach) return Grip::kNone;
    return std::abs(y - bottom.v) < kGripReach ? Grip::kBottom : Grip::kAll;
}

ArpeggioDrag::ArpeggioDrag(Grip grip, int32_t x, int32_t y, WindowSheet* sheet, Arpeggio* arpeggio,
                           GraphicPort* port, Page* page)
    : Dragger(x, y, sheet), _grip(grip), _arpeggio(arpeggio),
      _cell(MeasureStaffMeasStaffSymRel::GetMeasureStaff(arpeggio)), _port(port), _page(page) {
    _dragged.Add(arpeggio);
    sheet->BeginDrag(&_dragged, true);
}

// This runs before _dragged is destroyed, so the sheet's drag ends while its list still exists.
ArpeggioDrag::~ArpeggioDrag() {
    EndSheetDrag();
}

void ArpeggioDrag::MoveElement(GraphicPort*, void*, int32_t dx, int32_t dy, bool) {
    if (!_cell) return;
    const int32_t lineSpace = ArpeggioLineSpace(_cell);
    Point top = _arpeggio->GetTopPoint();
    Point bottom = _arpeggio->GetBottomPoint();
    const int32_t dyt = MeasureUnits::StepY(lineSpace, dy);
    // A step that would cross is dropped whole, not shortened: with top.v 0 and bottom.v 10, a
    // step of -15 leaves 10.
    if (_grip == Grip::kBottom) {
        // The lower end never passes above the upper one.
        if (bottom.v + dyt >= top.v) bottom.v += dyt;
    } else {
        const int32_t dxp = MeasureUnits::StepX(_port, DocMeasureStaffRel::GetMeasure(_cell), lineSpace, dx);
        top.v += dyt;
        bottom.v += dyt;
        top.h += dxp;
        bottom.h += dxp;
        MeasureStaff* before = _cell;
        const int32_t x1 = StaffSymbolDrag<MeasureStaffText>::MoveAcrossMeasures(_port, _arpeggio, _cell,
                                                                                 top.h, lineSpace, _page);
        // In a new measure the lower end shifts by as much as the upper one, which keeps their
        // distance: 1020 and 1030 become 20 and 30 when x1 is 20. top.h must keep its old value
        // until this is done.
        if (_cell != before)
            bottom.h += x1 - top.h;
        else if (x1 != top.h)
            bottom.h = x1;
        top.h = x1;
    }
    if (!(top == _arpeggio->GetTopPoint())) _arpeggio->SetTopPoint(top);
    if (!(bottom == _arpeggio->GetBottomPoint())) _arpeggio->SetBottomPoint(bottom);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void ArpeggioDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
