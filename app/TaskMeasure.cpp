#include "app/TaskMeasure.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/MultiMeasureRestScope.h"
#include "dialogs/commands/AlterazioniInChiave.h"
#include "dialogs/commands/BarraBattute.h"
#include "dialogs/commands/BattutePerSistema.h"
#include "dialogs/commands/SistemiPagina.h"
#include "dialogs/commands/TempoBattuta.h"
#include "edit/EditRange.h"
#include "edit/notes/KeySignatureInsertion.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartRefresh.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <utility>

Document* TaskMeasure::_document = nullptr;
WindowZuna* TaskMeasure::_window = nullptr;

namespace {

// The facade of each command whose dialog runs, valid while it runs.
BarraBattute* gBarlines = nullptr;
AlterazioniInChiave* gKeySignature = nullptr;
TempoBattuta* gTimeSignature = nullptr;
BattutePerSistema* gMeasuresPerSystem = nullptr;
SistemiPagina* gSystemsPerPage = nullptr;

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

// After a command that changed the pages: when the page shown no longer
// exists, the window shows the last page; the tool bar's page list follows.
void KeepShownPage(CZunaWinView& view, int16_t shown) {
    Document* document = view.WindowZuna::GetDocument();
    if (shown > document->GetPageCount())
        if (Page* last = DocumentPageRel::FindPage(document, document->GetPageCount())) view.SetPage(last);
    DefaultToolbar::FillPageCombo(document->GetPageCount());
    if (view.GetPage()) DefaultToolbar::SelectPage(view.GetPage()->GetNumber());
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

void TaskMeasure::RunMeasuresPerSystem() {
    RunFor(&OpenMeasuresPerSystem);
}

void TaskMeasure::OpenMeasuresPerSystem() {
    RunModal(gMeasuresPerSystem, &ApplyMeasuresPerSystem);
}

void TaskMeasure::ApplyMeasuresPerSystem() {
    CZunaWinView* view = CommandView();
    if (!view || !gMeasuresPerSystem || !view->GetPage()) return;
    const BattutePerSistema& dialog = *gMeasuresPerSystem;
    BorrowedDeviceContext bracket(*view);
    const int16_t shown = view->GetPage()->GetNumber();
    auto [from, to] = Ordered(dialog.GetFromMeasure(), dialog.GetToMeasure());
    // The dialog keeps the count within 1 .. 100.
    const int16_t count = std::max<int16_t>(dialog.GetMeasuresPerSystem(), 1);
    ui::WaitCursor wait;
    if (!dialog.IsRange()) {
        from = int16_t(DocumentPreferencesRel::Get<MeasurePreferences>(_document)->GetFirstMeasureNumber());
        to = int16_t(LastMeasureNumber(_document));
    }
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    {
        MultiMeasureRestScope expanded(view->GetPort(), view->GetSheet(), _document);
        SetMeasuresPerSystem(view, from, to, count);
        ShiftSystemsToLeftMargin(_document);
        ::RefreshSystemStartSymbols(_document);
    }
    KeepShownPage(*view, shown);
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskMeasure::RunSystemsPerPage() {
    RunFor(&OpenSystemsPerPage);
}

void TaskMeasure::OpenSystemsPerPage() {
    CZunaWinView* view = CommandView();
    if (!view) return;
    SistemiPagina facade(view);
    gSystemsPerPage = &facade;
    if (facade.DoModal() == ui::kIdOk) ApplySystemsPerPage();
    gSystemsPerPage = nullptr;
}

void TaskMeasure::ApplySystemsPerPage() {
    CZunaWinView* view = CommandView();
    if (!view || !gSystemsPerPage || !view->GetPage()) return;
    const SistemiPagina& dialog = *gSystemsPerPage;
    BorrowedDeviceContext bracket(*view);
    // The dialog keeps the count within 1 .. 100 and the pages within the document's.
    const int16_t count = std::max<int16_t>(dialog.GetSystemsPerPage(), 1);
    const int16_t shown = view->GetPage()->GetNumber();
    const auto [from, to] = Ordered(dialog.GetFromPage(), dialog.GetToPage());
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    ClearFirstSystemIndents(view->GetPort(), _document);
    if (dialog.IsAllPages())
        SetSystemsPerPage(view, count);
    else
        SetSystemsPerPageInRange(view, count, from, to);
    KeepShownPage(*view, shown);
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskMeasure::RefreshSystemStartSymbols(Document* document) {
    // The current score window: the command's may have closed since it ran.
    CZunaWinView* view = CommandContext::CurrentView();
    if (view && view->WindowZuna::GetDocument() == document)
        RefreshSystemStarts(view->GetPort(), view->GetSheet(), document);
    else
        RefreshSystemStartsInDrawContext(document);
}
