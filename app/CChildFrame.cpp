#include "app/CChildFrame.h"

#include "app/RecordCommands.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/ShellFlags.h"
#include "display/WindowZuna.h"
#include "midi/Mixer.h"
#include "platform/ui/CommandUpdate.h"
#include "resources/CommandIds.h"
#include "store/EditStepListener.h"

#include <QMdiArea>

namespace {

// The mixer window closes, storing its place, before a score window closes.
void CloseMixerIfOpen() {
    Mixer::Close();
}

// Without a child left no score window is current.
void ClearCurrentScoreWindow() {
    WindowZuna::instance = nullptr;
    SetCurrentEditStepListener(nullptr);
}

CMainFrame* MainFrameOfApp() {
    CZunaWinApp* app = CZunaWinApp::Instance();
    return app ? app->m_pMainFrame.data() : nullptr;
}

} // namespace

CChildFrame::CChildFrame() {
    auto busyDisables = [](ui::CommandUpdate& update) {
        if (ShellBusy())
            update.Enable(false);
        else
            update.ContinueRouting();
    };
    OnUpdateRange(kCmdRecentFileFirst, kCmdRecentFileLast, busyDisables);
    OnUpdateRange(kCmdWindowListFirst, kCmdWindowListLast, busyDisables);
    if (CMainFrame* frame = MainFrameOfApp()) frame->ShowSwitchPalette();
}

bool CChildFrame::CanActivate() {
    return !ShellBusy();
}

void CChildFrame::OnDestroying() {
    // A closed window, whatever closed it, is no longer the current score
    // window: no command, click or dialog may reach it, nor the score it
    // showed, in the time before the frame is deleted.
    auto* view = dynamic_cast<CZunaWinView*>(View());
    if (view && CommandContext::CurrentView() == view) CommandContext::RestoreCurrentView(view);
}

void CChildFrame::OnClose() {
    // A recording ends (and is written) before its own window can go; while
    // it runs, closing any other score window is refused.
    if ((gRecording || RecordCommands::Running()) && RecordCommands::IsRecordingWindow(View()))
        RecordCommands::EndNow();
    if (ShellBusy() || RecordCommands::Running()) return;
    CloseMixerIfOpen();
    CMainFrame* frame = MainFrameOfApp();
    const QList<QMdiSubWindow*> stack =
        frame ? frame->MdiArea()->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>();
    if (!stack.isEmpty())
        frame->MdiArea()->setActiveSubWindow(stack.last());
    else
        ClearCurrentScoreWindow();
    CloseFrame();
}
