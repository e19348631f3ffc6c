#include "app/TaskMeasure.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/MultiMeasureRestScope.h"
#include "dialogs/commands/AlterazioniInChiave.h"
#include "dialogs/commands/BarraBattute.h"
#include "dialogs/commands/TempoBattuta.h"
#include "edit/EditRange.h"
#include "edit/notes/KeySignatureInsertion.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

#include <utility>

Document* TaskMeasure::_document = nullptr;
WindowZuna* TaskMeasure::_window = nullptr;

namespace {

// The facade of each command whose dialog runs, valid while it runs.
BarraBattute* gBarlines = nullptr;
AlterazioniInChiave* gKeySignature = nullptr;
TempoBattuta* gTimeSignature = nullptr;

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
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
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

void TaskMeasure::RunKeySignature() {
    RunFor(&OpenKeySignature);
}

void TaskMeasure::OpenKeySignature() {
    RunModal(gKeySignature, &ApplyKeySignature);
}

void TaskMeasure::ApplyKeySignature() {
    CZunaWinView* view = CommandView();
    if (!view || !gKeySignature) return;
    const AlterazioniInChiave& dialog = *gKeySignature;
    BorrowedDeviceContext bracket(*view);
    const auto [from, to] = Ordered(dialog.GetFromMeasure(), dialog.GetToMeasure());
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The choices kept for the next opening are part of the step, so that
    // Undo takes them back with the score.
    MeasurePreferences* record = DocumentPreferencesRel::Get<MeasurePreferences>(_document);
    record->SetKeyTranspose(dialog.GetTransposeNotes());
    record->SetKeyDirection(dialog.GetDirection());
    record->SetKeyMode(dialog.GetMode());
    record->SetKeyStaves(dialog.GetStaves() == KeyInsertion::kSelectedStaves
                             ? DAlterazioniChiave::kStavesSelected
                             : DAlterazioniChiave::kStavesAll);
    record->Apply();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        // The selected staves are those under the marked area of the window's page.
        EditRange::SetToCurrentPage(view);
        InsertKeySignature(view->GetPort(), view->GetSheet(), _document, from, to, dialog.GetKey(),
                           dialog.GetTransposeNotes(), dialog.GetDirection(), dialog.GetMode(),
                           dialog.GetStaves());
    }
    view->Redraw();
    view->SetNeedsFullRedraw(true);
    manager->EndEdit();
}

void TaskMeasure::RunTimeSignature() {
    RunFor(&OpenTimeSignature);
}

void TaskMeasure::OpenTimeSignature() {
    RunModal(gTimeSignature, &ApplyTimeSignature);
}

void TaskMeasure::ApplyTimeSignature() {
    CZunaWinView* view = CommandView();
    if (!view || !gTimeSignature) return;
    const TempoBattuta& dialog = *gTimeSignature;
    BorrowedDeviceContext bracket(*view);
    const auto [from, to] = Ordered(dialog.GetFromMeasure(), dialog.GetToMeasure());
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        InsertTimeSignature(view->GetPort(), view->GetSheet(), _document, from, to, dialog.GetNumerator(),
                            dialog.GetDenominator(), uint8_t(dialog.GetKind()), dialog.GetIrregularTotal(),
                            dialog.GetFirstAddend(), dialog.GetSecondAddend(),
                            dialog.GetIrregularDenominator(), uint8_t(dialog.GetForm()));
    }
    view->Redraw();
    view->SetNeedsFullRedraw(true);
    manager->EndEdit();
}
