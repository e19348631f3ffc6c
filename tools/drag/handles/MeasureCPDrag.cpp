#include "tools/drag/handles/MeasureCPDrag.h"

#include "display/WindowSheet.h"
#include "display/handles/MeasureCP.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

#include <vector>

namespace {

constexpr const char* kMeasureCPDragFile = "MeasureCPDrag";
constexpr int kNoMeasureLine = 174;
constexpr int kNoPreviousLine = 108;

std::vector<Measure*> MeasuresOfSystem(System* system) {
    std::vector<Measure*> measures;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        measures.push_back(measure);
    return measures;
}

// Every staff of the system once, from the measure staves of its first measure.
std::vector<Staff*> StavesOfSystem(System* system) {
    std::vector<Staff*> staves;
    const std::vector<Measure*> measures = MeasuresOfSystem(system);
    if (measures.empty()) return staves;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measures.front()))
        if (Staff* staff = measureStaff->GetStaff()) staves.push_back(staff);
    return staves;
}

} // namespace

MeasureCPDrag::MeasureCPDrag(int32_t x, int32_t y, WindowZuna* window, MeasureCP* pressed,
                             const std::vector<MeasureCP*>& selected, bool clickDeselects)
    : HandleDrag(x, y, window, pressed, clickDeselects) {
    for (MeasureCP* handle : selected)
        AddDragged(handle);
    BeginSheetDrag();
}

bool MeasureCPDrag::IsFirstOfSystem(System* system, Measure* measure) {
    const std::vector<Measure*> measures = MeasuresOfSystem(system);
    Check(!measures.empty(), "m", kMeasureCPDragFile, kNoMeasureLine);
    return measures.front() == measure;
}

void MeasureCPDrag::MoveElement(GraphicPort*, void* element, int32_t dx, int32_t, bool) {
    auto* handle = static_cast<MeasureCP*>(element);
    Measure* measure = handle->GetMeasureStaffCrd()->GetMeasure();
    System* system = handle->GetMeasureStaffCrd()->GetSystem();
    Page* page = handle->GetMeasureStaffCrd()->GetPage();
    if (!measure || !system) return;
    const int32_t hx = handle->GetX();
    const int32_t hy = handle->GetY();
    bool accepted = false;
    if (handle->IsRightEnd()) {
        const int32_t margin = page ? page->GetLeftMargin() : 0;
        accepted = hx + margin + dx < Document::_pageWidth && measure->GetWidth() + dx > 0;
        if (accepted) {
            measure->SetRight(measure->GetRight() + dx);
            measure->SetNaturalWidth(measure->GetWidth());
            for (Staff* staff : StavesOfSystem(system))
                staff->SetRight(staff->GetRight() + dx);
        }
    } else if (IsFirstOfSystem(system, measure)) {
        accepted = hx + dx >= 0 && measure->GetWidth() - dx > 0;
        if (accepted) {
            measure->SetLeft(measure->GetLeft() + dx);
            measure->SetNaturalWidth(measure->GetWidth());
            for (Staff* staff : StavesOfSystem(system))
                staff->SetLeft(staff->GetLeft() + dx);
        }
    } else {
        const std::vector<Measure*> measures = MeasuresOfSystem(system);
        Measure* previous = nullptr;
        for (size_t i = 1; i < measures.size(); ++i)
            if (measures[i] == measure) previous = measures[i - 1];
        Check(previous != nullptr, "prec_mis", kMeasureCPDragFile, kNoPreviousLine);
        accepted = measure->GetWidth() - dx > 0 && previous->GetWidth() + dx > 0;
        if (accepted) {
            measure->SetLeft(measure->GetLeft() + dx);
            previous->SetRight(previous->GetRight() + dx);
            measure->SetNaturalWidth(measure->GetWidth());
            previous->SetNaturalWidth(previous->GetWidth());
        }
    }
    if (accepted) handle->SetOffset(hx + dx, hy);
    GetSheet()->DragUpdate();
}

void MeasureCPDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
