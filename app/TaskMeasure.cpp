#include "app/TaskMeasure.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/MultiMeasureRestScope.h"
#include "dialogs/commands/BarraBattute.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/WaitCursor.h"
#include "store/MemoryManager.h"

#include <utility>

Document* TaskMeasure::_document = nullptr;
WindowZuna* TaskMeasure::_window = nullptr;

namespace {

// The facade of the command whose dialog runs, valid while it runs.
BarraBattute* gBarlines = nullptr;

CZunaWinView* CommandView() {
    return dynamic_cast<CZunaWinView*>(TaskMeasure::GetWindow());
}

// Publishes the current score window and runs an open routine for it.
void RunFor(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskMeasure publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    open();
}

// Runs a facade modally with the command's facade pointer set; the apply
// routine runs after OK while the facade still exists.
template <typename Facade> void RunModal(Facade*& running, void (*apply)()) {
    CZunaWinView* view = CommandView();
    if (!view) return;
    Facade facade(TaskMeasure::GetDocument(), view);
    running = &facade;
    if (facade.DoModal() == ui::kIdOk) apply();
    running = nullptr;
}

// The measure range of a dialog in order, from the lower number to the higher.
std::pair<int16_t, int16_t> Ordered(int16_t from, int16_t to) {
    return from <= to ? std::pair{from, to} : std::pair{to, from};
}

// The end of an apply routine: the whole window is drawn again, and again
// after an Undo of the step.
void RedrawWhole(CZunaWinView& view) {
    ui::WaitCursor wait;
    view.Redraw();
    view.SetNeedsFullRedraw(true);
}

} // namespace

TaskMeasure::TaskMeasure(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskMeasure::RunBarlines() {
    RunFor(&OpenBarlines);
}

void TaskMeasure::OpenBarlines() {
    RunModal(gBarlines, &ApplyBarlines);
}

void TaskMeasure::ApplyBarlines() {
    CZunaWinView* view = CommandView();
    if (!view || !gBarlines) return;
    BorrowedDeviceContext bracket(*view);
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    const auto [from, to] = Ordered(gBarlines->GetFromMeasure(), gBarlines->GetToMeasure());
    const auto kind = uint8_t(gBarlines->GetKind());
    const auto format = uint8_t(gBarlines->GetFormat());
    MeasurePreferences* record = DocumentPreferencesRel::Get<MeasurePreferences>(_document);
    record->SetBarlineFormat(gBarlines->GetSide());
    record->Apply();
    {
        MultiMeasureRestScope expanded(_document);
        if (gBarlines->GetSide() == DBarraBattuta::kSideLeft)
            SetStartBarlines(_document, kind, from, to);
        else
            SetEndBarlines(_document, kind, from, to);
        // The format is the whole score's, not only the range's.
        for (Measure* measure : DocumentMeasures(_document)) {
            measure->SetLeftBarConnection(format);
            measure->SetRightBarConnection(format);
        }
    }
    manager->EndEdit();
    RedrawWhole(*view);
}
