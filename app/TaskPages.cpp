#include "app/TaskPages.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/NewUntitledWindow.h"
#include "app/TaskStaff.h"
#include "dialogs/commands/DvaiPagina.h"
#include "dialogs/options/Nuovo.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/WaitCursor.h"

Document* TaskPages::_document = nullptr;
WindowZuna* TaskPages::_window = nullptr;

TaskPages::TaskPages(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskPages::RunGoToPage() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskPages publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    OpenGoToPage();
}

void TaskPages::OpenGoToPage() {
    auto* view = dynamic_cast<CZunaWinView*>(_window);
    if (!view) return;
    DvaiPagina dialog(view->PageCount(), view);
    if (dialog.DoModal() == ui::kIdOk) ApplyGoToPage(dialog.GetPage());
}

void TaskPages::ApplyGoToPage(int page) {
    auto* view = dynamic_cast<CZunaWinView*>(_window);
    if (!view) return;
    ui::WaitCursor wait;
    view->ShowPage(int16_t(page));
}

namespace {

// The score window of the frame's current child becomes current again, with
// its pool; with no child, no score window is current.
void RestoreCurrentWindow() {
    auto* app = dynamic_cast<CZunaWinApp*>(ui::Application::Instance());
    CMainFrame* frame = app ? app->m_pMainFrame.data() : nullptr;
    auto* view = frame ? dynamic_cast<CZunaWinView*>(frame->ActiveView()) : nullptr;
    if (!view && frame)
        for (ui::ChildFrame* child : frame->ChildFrames())
            if (auto* shown = dynamic_cast<CZunaWinView*>(child->View())) view = shown;
    if (view)
        view->MakeCurrent();
    else
        WindowZuna::instance = nullptr;
}

} // namespace

void TaskPages::OpenNewDocument() {
    DNuovo::Shell shell;
    shell.handOver = [](WindowZuna* preview, NewMemoryPool* pool) {
        return NewUntitledWindow(preview, pool) != nullptr;
    };
    shell.restoreCurrentWindow = &RestoreCurrentWindow;
    shell.editStaff = [](Document* document, WindowZuna* preview, AllStaff* group) {
        TaskStaff::SetStaffDialogContext(document, preview, group);
        return TaskStaff::OpenStaffAttributesDialog(true);
    };
    Nuovo wizard(0, 0, std::move(shell));
    wizard.DoModal();
}
