#include "app/TaskPages.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/NewUntitledWindow.h"
#include "app/TaskLoad.h"
#include "app/TaskStaff.h"
#include "app/ViewCommands.h"
#include "dialogs/commands/AggiungiPagina.h"
#include "dialogs/commands/DvaiPagina.h"
#include "dialogs/commands/ModificaPagina.h"
#include "dialogs/commands/RimuoviPagina.h"
#include "dialogs/commands/ZoomCustom.h"
#include "dialogs/commands/vaiPagina.h"
#include "dialogs/options/Nuovo.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/PageInsertion.h"
#include "edit/structure/PageMargins.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemRoom.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/AssertFailed.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"

#include <algorithm>

Document* TaskPages::_document = nullptr;
WindowZuna* TaskPages::_window = nullptr;

namespace {

constexpr const char* kTaskPagesModule = "TaskPages";

// The facade of each command whose dialog runs, valid while it runs.
vaiPagina* gGoToPage = nullptr;
AggiungiPagina* gAddPages = nullptr;
RimuoviPagina* gRemovePages = nullptr;
ModificaPagina* gPageLayout = nullptr;
ZoomCustom* gCustomZoom = nullptr;
// The number the zoom dialog opened on.
int16_t gOpenedZoomNumber = 0;

CZunaWinView* CommandViewInTaskPages() {
    return dynamic_cast<CZunaWinView*>(TaskPages::GetWindow());
}

// Publishes the current score window and runs an open routine for it.
void RunForInTaskPages(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->WindowZuna::GetDocument()) return;
    const TaskPages publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    open();
}

// Runs a facade modally with the command's facade pointer set; the apply
// routine runs after OK while the facade still exists.
template <typename Facade> void RunModal(Facade& facade, Facade*& running, void (*apply)()) {
    running = &facade;
    if (facade.DoModal() == ui::kIdOk) apply();
    running = nullptr;
}

// The page of that number, which the command's document must have.
Page* RequiredPage(Document* document, int number, int line) {
    Page* page = DocumentPageRel::FindPage(document, int16_t(number));
    Check(page != nullptr, "pg", kTaskPagesModule, line);
    return page;
}

// The end of a structure command: the whole window is drawn again, and
// again after an Undo of the step.
void RedrawWholeInTaskPages(CZunaWinView& view) {
    view.Redraw();
    view.SetNeedsFullRedraw(true);
}

} // namespace

TaskPages::TaskPages(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

// ---- go to page ----

void TaskPages::RunGoToPage() {
    RunForInTaskPages(&OpenGoToPage);
}

void TaskPages::OpenGoToPage() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view) return;
    vaiPagina facade(view->PageCount(), view);
    RunModal(facade, gGoToPage, &ApplyGoToPage);
}

void TaskPages::ApplyGoToPage() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view || !gGoToPage) return;
    BorrowedDeviceContext bracket(*view);
    Page* page = RequiredPage(_document, gGoToPage->GetPage(), __LINE__);
    ui::WaitCursor wait;
    view->ShowPage(page->GetNumber());
}

// ---- add pages ----

void TaskPages::RunAddPages() {
    RunForInTaskPages(&OpenAddPages);
}

void TaskPages::OpenAddPages() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view) return;
    AggiungiPagina facade(_document, view);
    RunModal(facade, gAddPages, &ApplyAddPages);
}

void TaskPages::ApplyAddPages() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view || !gAddPages) return;
    BorrowedDeviceContext bracket(*view);
    const int16_t page = gAddPages->GetPage();
    const int16_t count = gAddPages->GetCount();
    // The new pages follow the page of this number; 0 puts them in front of the first.
    const auto after = int16_t(!gAddPages->IsAfter() && page >= 1 ? page - 1 : page);
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    InsertPages(_document, after, count, view->GetPort());
    CarryKeySignaturesOntoNewPages(_document, after, count, view->GetPort(), view->GetSheet());
    ShiftSystemsToLeftMargin(_document);
    // With "après" the last new page is shown; with "avant" the reference page, now after them.
    view->SetPage(RequiredPage(_document, page + count, __LINE__));
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    RedrawWholeInTaskPages(*view);
}

// ---- remove pages ----

void TaskPages::RunRemovePages() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (view) view->HideCaret();
    RunForInTaskPages(&OpenRemovePages);
}

void TaskPages::OpenRemovePages() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view) return;
    RimuoviPagina facade(_document, view);
    RunModal(facade, gRemovePages, &ApplyRemovePages);
}

void TaskPages::ApplyRemovePages() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view || !gRemovePages || !view->GetPage()) return;
    BorrowedDeviceContext bracket(*view);
    const int16_t current = view->GetPage()->GetNumber();
    const int16_t from = std::min(gRemovePages->GetFromPage(), gRemovePages->GetToPage());
    const int16_t to = std::max(gRemovePages->GetFromPage(), gRemovePages->GetToPage());
    const int count = to - from + 1;
    ui::WaitCursor wait;
    // The refusal comes before the edit step, so that it costs the previous
    // command nothing: opening a step ends the previous one's Undo.
    if (_document->GetPageCount() <= count) {
        ui::UserMessage::ShowString(kStrCannotDeleteAllPages);
        return;
    }
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    DeletePages(view, from, to);
    int16_t shown = current;
    if (current >= from && current <= to)
        shown = from > 1 ? int16_t(from - 1) : int16_t(1);
    else if (current > to)
        shown = int16_t(current - count);
    view->SetPage(RequiredPage(_document, shown, __LINE__));
    RenumberMeasures(_document);
    ShiftSystemsToLeftMargin(_document);
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    RedrawWholeInTaskPages(*view);
}

// ---- page layout ----

void TaskPages::RunPageLayout() {
    RunForInTaskPages(&OpenPageLayout);
}

void TaskPages::OpenPageLayout() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view || !view->GetPage()) return;
    ModificaPagina facade(_document, view->GetPage(), view);
    RunModal(facade, gPageLayout, &ApplyPageLayout);
}

void TaskPages::ApplyPageLayout() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view || !gPageLayout || !view->GetPage()) return;
    BorrowedDeviceContext bracket(*view);
    const ModificaPagina& dialog = *gPageLayout;
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The texts by the music go with their systems.
    PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
    // The format first: the record publishes the page size in force, which
    // the margins and the systems are laid out against.
    PagePref* record = DocumentPreferencesRel::Get<PagePref>(_document);
    record->SetPageHeight(dialog.GetPageHeight());
    record->SetPageWidth(dialog.GetPageWidth());
    record->Apply();
    Page* page = view->GetPage();
    SetPageMargins(page, dialog.GetTopMargin(), dialog.GetLeftMargin(), dialog.GetBottomMargin(),
                   dialog.GetRightMargin());
    // The systems of the page move to even steps down its new height and keep
    // their heights and staves: what nothing changed stays where it stands.
    SpreadSystemTops(_document, page);
    FitSystemsToPageWidth(_document);
    ShiftSystemsToLeftMargin(_document);
    UpdateFirstSystemIndents(view->GetPort(), _document);
    // On the new paper every page's systems stand under its titles and
    // clear of each other.
    KeepSystemsClearOnPages(view->GetPort(), _document);
    texts.Follow();
    manager->EndEdit();
    // A fitted zoom fits the new page (within the zoom's bounds).
    if (view->GetZoomChoice() == WindowZuna::kChoiceFitPage)
        view->SetZoom(WindowZuna::kFitPage);
    else if (view->GetZoomChoice() == WindowZuna::kChoiceFitWidth)
        view->SetZoom(WindowZuna::kFitWidth);
    RedrawWholeInTaskPages(*view);
}

// ---- custom zoom ----

void TaskPages::RunCustomZoom() {
    RunForInTaskPages(&OpenCustomZoom);
}

void TaskPages::OpenCustomZoom() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view) return;
    // The dialog shows the window's zoom as the zoom list reads it ("400" for
    // the entry "400"), within its 20 .. 400.
    gOpenedZoomNumber = NumberOfZoom(view->GetPort()->_zoomRatio);
    ZoomCustom facade(gOpenedZoomNumber, view);
    RunModal(facade, gCustomZoom, &ApplyCustomZoom);
}

void TaskPages::ApplyCustomZoom() {
    CZunaWinView* view = CommandViewInTaskPages();
    if (!view || !gCustomZoom) return;
    // A number typed is read as the zoom list reads it; the number the dialog
    // opened on keeps the window's own zoom (a fitted 150 stays 150).
    const auto number = int16_t(gCustomZoom->GetZoom());
    const int16_t zoom = number == gOpenedZoomNumber ? view->GetPort()->_zoomRatio : ZoomOfNumber(number);
    // The zoom, the window's zoom choice by the percentage, and the tool bar's list.
    ViewCommands::ZoomTo(zoom);
}

void TaskPages::OpenNewDocument() {
    DNuovo::Shell shell;
    shell.handOver = [](WindowZuna* preview, NewMemoryPool* pool) {
        return NewUntitledWindow(preview, pool) != nullptr;
    };
    shell.restoreCurrentWindow = [] { CommandContext::RestoreCurrentView(); };
    shell.editStaff = [](Document* document, WindowZuna* preview, AllStaff* group) {
        TaskStaff::SetStaffDialogContext(document, preview, group);
        return TaskStaff::OpenStaffAttributesDialog(true);
    };
    Nuovo wizard(0, 0, std::move(shell));
    wizard.DoModal();
}
