/*
 * Moves a coda sign freely and hands it from measure to measure when its x leaves the current one.
 * MoveElement converts the pointer's delta to measure units, and Neighbour decides whether the
 * adjoining measure may take the sign. MoveTo then changes both the link in the score and
 * _measure, which the next step is measured against. Where no neighbour takes the sign, it is held
 * at the edge.
 */
#include "tools/drag/CodaDrag.h"

#include "display/WindowSheet.h"
#include "edit/notes/MarkRoom.h"
#include "model/notes/Coda.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "tools/drag/MeasureUnits.h"

namespace {
constexpr int32_t kCodaMeasure = MeasureUnits::kWhole;
} // namespace

CodaDrag::CodaDrag(int32_t x, int32_t y, WindowSheet* sheet, Coda* coda, GraphicPort* port, Page* page)
    : Dragger(x, y, sheet), _coda(coda), _measure(MeasureMeasureSymbolRel::GetMeasure(coda)), _port(port),
      _page(page) {
    _dragged.Add(coda);
    sheet->BeginDrag(&_dragged, true);
}

CodaDrag::~CodaDrag() {
    EndSheetDrag();
}

Measure* CodaDrag::Neighbour(int direction) const {
    MeasureStaff* first = nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(_measure)) {
        first = cell;
        break;
    }
    // The neighbour is found through a staff cell, so a measure without cells has none to offer.
    if (!first) return nullptr;
    MeasureStaff* next = direction > 0 ? DocMeasureStaffRel::NextMeasureStaff(first)
                                       : DocMeasureStaffRel::PreviousMeasureStaff(first);
    Measure* measure = next ? DocMeasureStaffRel::GetMeasure(next) : nullptr;
    // A coda is music of its bar, which a multi-measure rest holds none of:
    // the sign stops at the rest's bar line.
    if (RestHoldsNoMusic::Refuses(measure)) return nullptr;
    // Without a page to compare, the neighbour is accepted wherever it lies; with one, a measure
    // that has no system is refused.
    if (!measure || !_page) return measure;
    System* system = SystemMeasureRel::GetSystem(measure);
    return system && PageSystemRel::GetPage(system) == _page ? measure : nullptr;
}

void CodaDrag::MoveTo(Measure* measure) {
    // The old link goes first, so that the sign hangs on one measure at a time.
    MeasureMeasureSymbolRel::Unlink(_coda);
    MeasureMeasureSymbolRel::Link(measure, _coda);
    _measure = measure;
}

void CodaDrag::MoveElement(GraphicPort*, void*, int32_t dx, int32_t dy, bool) {
    if (!_measure) return;
    // Taken before any crossing, because the step back below needs the header of the measure being
    // left.
    const int32_t header = MeasureUnits::HeaderShare(_port, _measure, kCodaStaffUnit);
    const Point offset = _coda->GetOffset();
    int32_t x = offset.h + MeasureUnits::StepX(_port, _measure, kCodaStaffUnit, dx);
    if (x > kCodaMeasure) {
        if (Measure* next = Neighbour(+1)) {
            MoveTo(next);
            // x counts from the end of the header, so the new measure begins at minus its own
            // header: 1010 with a next header of 80 becomes -70.
            x -= kCodaMeasure + MeasureUnits::HeaderShare(_port, next, kCodaStaffUnit);
        } else {
            x = kCodaMeasure;
        }
    } else if (x < -header) {
        if (Measure* previous = Neighbour(-1)) {
            MoveTo(previous);
            // An x of -90, with a header of 80 in the measure being left, becomes 990 in the
            // previous one.
            x += kCodaMeasure + header;
        } else {
            x = -header;
        }
    }
    const int32_t y = offset.v + MeasureUnits::StepY(kCodaStaffUnit, dy);
    if (x != offset.h || y != offset.v) _coda->SetOffset(x, y);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

void CodaDrag::FinishElement(GraphicPort*, void*) {
    // Dropped on the notes or marks of its measure, the sign goes up clear of them.
    MarkRoom::ClearOfTheInk(_port, _coda);
    EndSheetDrag();
}
