#include "app/RecordCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/ShellFlags.h"
#include "display/InsertionCaret.h"
#include "midi/TaskInput.h"
#include "midi/TaskPlay.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/UserMessage.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"

#include <QPointer>

#include <memory>

namespace {

constexpr int16_t kStepRecordingMode = 1;

std::unique_ptr<TaskInput> gRecordTask;
QPointer<CZunaWinView> gRecordView;

CMainFrame* RecordFrame() {
    CZunaWinApp* app = CZunaWinApp::Instance();
    return app ? app->m_pMainFrame.data() : nullptr;
}

void SayRefusal(ZunaInput::Refusal refusal) {
    if (refusal == ZunaInput::Refusal::NoArmedStaff)
        ui::UserMessage::ShowString(kStrNoRecordingStaff);
    else
        ui::UserMessage::Show(QString::fromUtf8(ZunaInput::RefusalText(refusal)));
}

void GiveInterfaceBack() {
    gRecording = false;
    gRecordTaskRunning = false;
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->EnableControls();
    if (CMainFrame* frame = RecordFrame()) frame->ShowPalettesHiddenForPlayback();
}

} // namespace

bool RecordCommands::Running() {
    return gRecordTask != nullptr;
}

void RecordCommands::Record() {
    if (gPlaying || gRecording || TaskPlay::Instance().Active()) return;
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->WindowZuna::GetDocument()) return;
    gRecordView = view;
    gRecording = true;
    if (CMainFrame* frame = RecordFrame()) {
        if (GetPrefStepRecording() == kStepRecordingMode)
            frame->HideSymbolPalettesExceptNotes();
        else
            frame->HideSymbolPalettes();
        frame->ShowTransportPalette();
    }
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->DisableControls();
    view->setFocus();
}

void RecordCommands::StartRecordTask() {
    if (!gRecording || gRecordTask) return;
    CZunaWinView* view = gRecordView.data();
    if (!view || !view->WindowZuna::GetDocument()) {
        GiveInterfaceBack();
        return;
    }
    BorrowedDeviceContext borrowed(*view);
    const auto mode =
        GetPrefStepRecording() == kStepRecordingMode ? TaskInput::Mode::StepTime : TaskInput::Mode::RealTime;
    gRecordTask =
        std::make_unique<TaskInput>(view->WindowZuna::GetDocument(), view->GetPort(), view->GetSheet(), mode);
    gRecordTaskRunning = true;
    InsertionCaret* caret = view->GetCaret();
    const bool onCaret = caret && caret->IsEnabled();
    const ZunaInput::Refusal refusal =
        gRecordTask->Start(onCaret ? caret->GetCoordinate()->GetMeasureStaff() : nullptr,
                           onCaret ? caret->GetCoordinate()->GetMeasure() : nullptr);
    if (refusal == ZunaInput::Refusal::None) return;
    // Said once; the task, which changed nothing, ends at once.
    gRecording = false;
    SayRefusal(refusal);
    EndNow();
}

void RecordCommands::PollMidiInput() {
    if (!gRecording || !gRecordTask) return;
    CZunaWinView* view = gRecordView.data();
    if (!view) return;
    BorrowedDeviceContext borrowed(*view);
    if (gRecordTask->Poll()) view->Redraw();
    if (!gRecordTask->WantsEnd()) return;
    gRecording = false;
    if (gRecordTask->WrongChannel()) ui::UserMessage::ShowString(kStrRecordingChannelWrong);
}

void RecordCommands::EndRecordTask() {
    if (gRecording || !gRecordTask) return;
    EndNow();
}

void RecordCommands::EndNow() {
    gRecording = false;
    if (!gRecordTask) {
        GiveInterfaceBack();
        return;
    }
    CZunaWinView* view = gRecordView.data();
    if (view) {
        BorrowedDeviceContext borrowed(*view);
        gRecordTask->End();
        gRecordTask.reset();
        view->Redraw();
        view->SetNeedsFullRedraw(true);
    } else {
        gRecordTask.reset();
    }
    gRecordView = nullptr;
    GiveInterfaceBack();
}
