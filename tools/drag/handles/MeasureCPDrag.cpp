#include "tools/drag/handles/MeasureCPDrag.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/StemCP.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <algorithm>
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

// The narrowest a measure may become: its header of clef, key and time
// signature and one unit more, so that its notes keep room to stand in.
int32_t NarrowestWidth(GraphicPort* port, Measure* measure) {
    int32_t space = 0;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        if (Staff* staff = measureStaff->GetStaff()) {
            space = staff->GetLineSpace();
            break;
        }
    return std::max<int32_t>(0, MeasureHeaderWidth(port, measure, space)) + 1;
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

void MeasureCPDrag::MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t, bool) {
    auto* handle = static_cast<MeasureCP*>(element);
    Measure* measure = handle->GetMeasureStaffCrd()->GetMeasure();
    System* system = handle->GetMeasureStaffCrd()->GetSystem();
    Page* page = handle->GetMeasureStaffCrd()->GetPage();
    if (!measure || !system) return;
    const int32_t hx = handle->GetX();
    const int32_t hy = handle->GetY();
    bool accepted = false;
    // What the move reshapes, filed again so that the system is shown respaced at once.
    std::vector<Measure*> reshaped{measure};
    bool stavesReshaped = false;
    if (handle->IsRightEnd()) {
        const int32_t margin = page ? page->GetLeftMargin() : 0;
        accepted = hx + margin + dx < Document::_pageWidth &&
                   measure->GetWidth() + dx >= NarrowestWidth(port, measure);
        if (accepted) {
            measure->SetRight(measure->GetRight() + dx);
            measure->SetNaturalWidth(measure->GetWidth());
            for (Staff* staff : SystemStaves(system))
                staff->SetRight(staff->GetRight() + dx);
            stavesReshaped = true;
        }
    } else if (IsFirstOfSystem(system, measure)) {
        // The bar line itself (its handle stands left of it) stops at the
        // system's start: a step past it brings the bar line back there.
        if (dx < 0) dx = std::max(dx, std::min(0, system->GetLeft() - measure->GetLeft()));
        accepted = dx != 0 && measure->GetWidth() - dx >= NarrowestWidth(port, measure);
        if (accepted) {
            measure->SetLeft(measure->GetLeft() + dx);
            measure->SetNaturalWidth(measure->GetWidth());
            for (Staff* staff : SystemStaves(system))
                staff->SetLeft(staff->GetLeft() + dx);
            stavesReshaped = true;
        }
    } else {
        const std::vector<Measure*> measures = MeasuresOfSystem(system);
        Measure* previous = nullptr;
        for (size_t i = 1; i < measures.size(); ++i)
            if (measures[i] == measure) previous = measures[i - 1];
        Check(previous != nullptr, "prec_mis", kMeasureCPDragFile, kNoPreviousLine);
        accepted = measure->GetWidth() - dx >= NarrowestWidth(port, measure) &&
                   previous->GetWidth() + dx >= NarrowestWidth(port, previous);
        if (accepted) {
            measure->SetLeft(measure->GetLeft() + dx);
            previous->SetRight(previous->GetRight() + dx);
            measure->SetNaturalWidth(measure->GetWidth());
            previous->SetNaturalWidth(previous->GetWidth());
            reshaped.push_back(previous);
        }
    }
    if (!accepted) return;
    handle->SetOffset(hx + dx, hy);
    ShowRespaced(port, system, reshaped, stavesReshaped);
}

void MeasureCPDrag::ShowRespaced(GraphicPort* port, System* system, const std::vector<Measure*>& measures,
                                 bool staves) {
    WindowSheet* sheet = GetSheet();
    WindowZuna* window = GetWindow();
    if (!window || !window->GetDocument()) {
        sheet->DragUpdate();
        return;
    }
    // The measures, their contents and (when they changed) the staves leave
    // their old cells and are filed at their new places; the sheet's drag is
    // ended and begun again around the repaint, so that the screen saved
    // under the handles is the respaced one.
    SetDrawContext(port, window->GetDocument(), sheet->GetPage(), sheet);
    auto refile = [sheet](DrawPatch* object) {
        if (!sheet->Contains(object)) return;
        sheet->Remove(object, false, true);
        sheet->Insert(sheet->GetPage(), object, false);
    };
    for (Measure* measure : measures) {
        refile(measure);
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
            RedrawMeasureStaff(measureStaff);
        MoveStemHandles(port, window, system, measure);
    }
    if (staves) {
        for (Staff* staff : SystemStaves(system))
            refile(staff);
        // The brace, the brackets and the instrument names stand beside the
        // staves' left end: they leave their old place with it.
        for (Connection* connection : SystemConnectionIterator(system))
            refile(connection);
        for (MultiStaff* entry : SystemMultiStaffIterator(system))
            refile(entry);
    }
    sheet->EndDrag();
    BeginSheetDrag();
}

// The shown stem handles of the measure's chords go with their stems, which
// the respacing moved: each leaves its old cells and is filed at its new place.
void MeasureCPDrag::MoveStemHandles(GraphicPort* port, WindowZuna* window, System* system, Measure* measure) {
    WindowSheet* sheet = GetSheet();
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                auto* chord = dynamic_cast<Chords*>(symbol);
                ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
                if (!chordSymbol) continue;
                for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                    StemCP* handle = FindStemCP(window, stem);
                    if (!handle) continue;
                    const StemCrd crd(window->GetDocument(), sheet->GetPage(), system, measure, chordSymbol,
                                      stem);
                    const Point at = StemCP::PlaceFor(port, crd);
                    if (at.h == handle->GetX() && at.v == handle->GetY()) continue;
                    const bool filed = sheet->Contains(handle);
                    if (filed) sheet->Remove(handle, false, true);
                    handle->SetOffset(at.h, at.v);
                    if (filed) sheet->Insert(sheet->GetPage(), handle, false);
                }
            }
}

void MeasureCPDrag::FinishElement(GraphicPort*, void*) {
    EndSheetDrag();
}
