#include "app/TaskPages.h"

#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "dialogs/commands/DvaiPagina.h"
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
