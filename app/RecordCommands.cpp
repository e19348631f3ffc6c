#include "app/RecordCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/ShellFlags.h"
#include "display/InsertionCaret.h"
#include "midi/Mixer.h"
#include "midi/PlayCursor.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/TaskPlay.h"
#include "midi/ZunaPlay.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UserMessage.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"

#include <QPointer>
#include <QStatusBar>

#include <memory>

namespace {

constexpr int16_t kStepRecordingMode = 1;

std::unique_ptr<TaskInput> gRecordTask;
QPointer<CZunaWinView> gRecordView;
// The keyboard's dropped messages the status bar has told of, in this recording.
int32_t gDroppedInputSaid = 0;
// How long the status bar shows that keyboard messages were lost.
constexpr int kDroppedInputNoticeMs = 10000;

CMainFrame* RecordFrame() {
    CZunaWinApp* app = CZunaWinApp::Instance();
    return app ? app->m_pMainFrame.data() : nullptr;
}

// Said in the status bar, without stopping the recording, whenever the full
// input queue has dropped messages since it was last said.
void SayDroppedInput() {
    const int32_t dropped = gRecordTask ? gRecordTask->DroppedInput() : 0;
    if (dropped <= gDroppedInputSaid) return;
    gDroppedInputSaid = dropped;
    if (CMainFrame* frame = RecordFrame())
        frame->statusBar()->showMessage(ui::StringTable::Load(kStrMidiInputDropped), kDroppedInputNoticeMs);
}

void SayRefusal(ZunaInput::Refusal refusal) {
    if (refusal == ZunaInput::Refusal::NoArmedStaff)
        ui::UserMessage::ShowString(kStrNoRecordingStaff);
    else if (refusal == ZunaInput::Refusal::BadInputPort)
        ui::UserMessage::ShowString(kStrMidiInputPortInvalid);
    else if (refusal == ZunaInput::Refusal::MultiMeasureRest)
        ui::UserMessage::ShowString(RestHoldsNoMusic::kMessage);
    else
        ui::UserMessage::Show(QString::fromUtf8(ZunaInput::RefusalText(refusal)));
}

// Said once when keys are played after step entry has passed the range end.
constexpr const char* kRangeEndReached =
    "La fin de la plage d'enregistrement est atteinte : les notes jouées ne sont plus écrites.";

// Step entry has moved to a page: the window shows it from its top left, and
// the page list counts a page that entry has just added.
void FollowEntryPage(Page* page, bool pagesAdded) {
    CZunaWinView* view = gRecordView.data();
    if (!view || !page) return;
    if (pagesAdded) DefaultToolbar::FillPageCombo(view->PageCount());
    if (view->GetPage() == page) {
        if (pagesAdded) DefaultToolbar::SelectPage(page->GetNumber());
        return;
    }
    view->ResetScroll();
    view->ShowPage(page->GetNumber());
    view->SetNeedsFullRedraw(true);
}

void GiveInterfaceBack() {
    gRecording = false;
    gRecordTaskRunning = false;
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->EnableControls();
    if (CMainFrame* frame = RecordFrame()) frame->ShowPalettesHiddenForPlayback();
}

} // namespace

void RecordCommands::InstallHooks() {
    StepInput::SetPageFollower(&FollowEntryPage);
}

bool RecordCommands::IsRecordingWindow(const void* view) {
    return view && static_cast<const void*>(gRecordView.data()) == view;
}

bool RecordCommands::Running() {
    return gRecordTask != nullptr;
}

void RecordCommands::Record() {
    if (gPlaying || gRecording || TaskPlay::Instance().Active()) return;
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->WindowZuna::GetDocument()) return;
    // Said before anything runs; the recording then plays without clicks.
    if (GetPrefStepRecording() != kStepRecordingMode && ZunaPlay::MetronomeLacksPort())
        ui::UserMessage::ShowString(kStrMetronomePortMissing);
    gRecordView = view;
    gRecording = true;
    // The mixer goes out of the way: the whole recording is one edit step,
    // which a change of the mixer may not open inside it.
    Mixer::Hide();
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
    gRecordTask = std::make_unique<TaskInput>(view->WindowZuna::GetDocument(), view, mode);
    gDroppedInputSaid = 0;
    gRecordTaskRunning = true;
    InsertionCaret* caret = view->GetCaret();
    const bool onCaret = caret && caret->IsEnabled();
    const ZunaInput::Refusal refusal =
        gRecordTask->Start(onCaret ? caret->GetCoordinate()->GetMeasureStaff() : nullptr,
                           onCaret ? caret->GetCoordinate()->GetMeasure() : nullptr);
    if (refusal == ZunaInput::Refusal::None) {
        // Step entry has emptied its start measure, erasing its notes over the
        // staff lines: the window shows the measure as it now stands.
        if (mode == TaskInput::Mode::StepTime) view->Redraw();
        return;
    }
    // Said once, after the task, which changed nothing, has ended: nothing
    // runs behind the message.
    EndNow();
    SayRefusal(refusal);
}

void RecordCommands::PollMidiInput() {
    if (!gRecording || !gRecordTask) return;
    CZunaWinView* view = gRecordView.data();
    if (!view) return;
    {
        BorrowedDeviceContext borrowed(*view);
        if (gRecordTask->Poll()) view->Redraw();
    }
    SayDroppedInput();
    if (gRecordTask->TakeDroppedAfterEnd()) ui::UserMessage::Show(QString::fromUtf8(kRangeEndReached));
    if (!gRecordTask->WantsEnd()) return;
    // The recording ends first (the clock, the player and the counter stop),
    // then the message is shown.
    const bool wrongChannel = gRecordTask->WrongChannel();
    EndNow();
    if (wrongChannel) ui::UserMessage::ShowString(kStrRecordingChannelWrong);
}

CZunaWinView* RecordCommands::RealTimeView() {
    if (!gRecordTask || !gRecordTask->Running() || gRecordTask->GetMode() != TaskInput::Mode::RealTime)
        return nullptr;
    return gRecordView.data();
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
        // The play cursor of a real-time recording goes before the score changes.
        if (PlayCursor::Existing()) PlayCursor::Destroy();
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
