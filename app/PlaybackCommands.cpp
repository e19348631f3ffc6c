#include "app/PlaybackCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/RecordCommands.h"
#include "app/ScoreViewKeys.h"
#include "app/ShellFlags.h"
#include "app/TransportBar.h"
#include "display/InsertionCaret.h"
#include "display/WindowClosingHook.h"
#include "midi/MixerLiveOutput.h"
#include "midi/PlayCounter.h"
#include "midi/PlayCursor.h"
#include "midi/PlayPosition.h"
#include "midi/TaskPlay.h"
#include "midi/WinMidiPort.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/UserMessage.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"

#include <QStatusBar>

#include <algorithm>

namespace {

constexpr int kSilentNoticeMs = 10000;
bool gSilenceSaid = false;
bool gPrioritySaid = false;

CMainFrame* PlaybackFrame() {
    CZunaWinApp* app = CZunaWinApp::Instance();
    return app ? app->m_pMainFrame : nullptr;
}

// The measure of the current window's caret when it is enabled; null plays from the start.
Measure* CaretMeasure(CZunaWinView* view) {
    InsertionCaret* caret = view->GetCaret();
    return caret && caret->IsEnabled() ? caret->GetCoordinate()->GetMeasure() : nullptr;
}

// Said once in a run, without stopping the music: no device can sound.
void SayWhenSilent() {
    if (gSilenceSaid || !TaskPlay::Instance().Silent()) return;
    gSilenceSaid = true;
    if (CMainFrame* frame = PlaybackFrame())
        frame->statusBar()->showMessage(
            QStringLiteral("Aucune sortie audio ni MIDI n'est disponible : la partition est jouée sans son."),
            kSilentNoticeMs);
}

// Said once in a run, without stopping the music: the system refused the
// clock's thread the real-time priority it asked for.
void SayWhenNotRealTime() {
    if (gPrioritySaid || !TaskPlay::Instance().RealTimeRefused()) return;
    gPrioritySaid = true;
    if (CMainFrame* frame = PlaybackFrame())
        frame->statusBar()->showMessage(
            QStringLiteral(
                "Le système refuse la priorité temps réel à l'horloge de lecture : sur une machine "
                "chargée, des notes peuvent arriver en retard."),
            kSilentNoticeMs);
}

CZunaWinView* PlayingView() {
    auto* view = dynamic_cast<CZunaWinView*>(TaskPlay::Instance().Window());
    // The playing window stays the current one while the score plays; any
    // other window is never drawn on.
    return view && view == WindowZuna::instance ? view : nullptr;
}

// The window whose play cursor moves: the playing one, or the one that a
// real-time recording plays (a recording counts as playback for the cursor
// and the page); only while it is the current window.
CZunaWinView* CursorView() {
    if (TaskPlay::Instance().Active()) return PlayingView();
    CZunaWinView* view = RecordCommands::RealTimeView();
    return view && view == WindowZuna::instance ? view : nullptr;
}

// Around a zoom change of the window: the play cursor's bar is taken off the
// window at the old zoom and kept off; afterwards it may show again, and the
// next idle pass draws it at the player's position at the new zoom.
void HideOrShowPlayCursor(WindowZuna* window, bool hide) {
    PlayCursor* cursor = PlayCursor::Existing();
    if (!cursor || !cursor->DrawsIn(window)) return;
    if (hide) {
        // The bar is inverted off on the window itself, which a zoom from
        // the tool bar's list has not lent its device context yet.
        if (auto* view = dynamic_cast<CZunaWinView*>(window)) {
            BorrowedDeviceContext borrowed(*view);
            cursor->Hide();
        } else {
            cursor->Hide();
        }
        return;
    }
    cursor->MarkVisible();
    if (Measure* measure = PlayPosition::GetMeasure())
        PlayPosition::MoveTo(measure, PlayPosition::GetBeatIndex());
}

} // namespace

void PlaybackCommands::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdPlay, &Play);
    frame.OnCommand(kCmdPaletteAudio, &Play);
    frame.OnCommand(kCmdStop, &Stop);
    frame.OnCommand(kCmdPanic, &Panic);
    ScoreViewKeys::InstallPlayback({[] { Play(); }, [] { Stop(); }});
    AddWindowClosingListener([](WindowZuna* window) {
        StopBeforeChange();
        PlayCursor::ForgetWindow(window);
    });
    WindowZuna::SetPlayCursorHook(&HideOrShowPlayCursor);
}

void PlaybackCommands::StopBeforeChange() {
    TaskPlay& task = TaskPlay::Instance();
    // A mixer change is heard while the score plays.
    if (!task.Active() || MixerLiveOutput::InLiveChange()) return;
    if (TransportBar* transport = TransportBar::Instance()) transport->ReleaseButtons();
    task.Stop();
    gPlayTaskRunning = false;
    gPlaying = false;
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->EnableControls();
    if (CMainFrame* frame = PlaybackFrame()) frame->ShowPalettesHiddenForPlayback();
}

void PlaybackCommands::Play() {
    // The play command (and the space bar) ends a recording.
    if (gRecording) {
        Stop();
        return;
    }
    if (gPlaying || TaskPlay::Instance().Active()) return;
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->WindowZuna::GetDocument()) return;
    if (TransportBar* transport = TransportBar::Instance()) transport->PressPlayButton();
    gRecording = false;
    TaskPlay& task = TaskPlay::Instance();
    task.Prepare(view->WindowZuna::GetDocument(), view);
    if (task.MetronomeWithoutPort()) ui::UserMessage::ShowString(kStrMetronomePortMissing);
    if (CMainFrame* frame = PlaybackFrame()) {
        frame->HideSymbolPalettes();
        frame->ShowTransportPalette();
    }
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->DisableControls();
    task.Start(CaretMeasure(view));
    gPlayTaskRunning = true;
    gPlaying = true;
    SayWhenSilent();
    view->setFocus();
}

void PlaybackCommands::Stop() {
    if (TransportBar* transport = TransportBar::Instance()) transport->ReleaseButtons();
    const bool recording = gRecording || RecordCommands::Running();
    if (!recording && TaskPlay::Instance().Prepared()) TaskPlay::Instance().Stop();
    gPlayTaskRunning = false;
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->EnableControls();
    gPlaying = false;
    gRecording = false;
    // A recording ends here, not at the next idle pass: what was played is
    // written and the recording's edit step is closed before any other input
    // (a Delete, an Undo, an Open, a close in the same batch of events) is
    // handled. Ending gives the palettes back.
    if (recording) RecordCommands::EndNow();
    if (CMainFrame* frame = PlaybackFrame()) frame->ShowPalettesHiddenForPlayback();
    if (CZunaWinView* view = CommandContext::CurrentView()) view->setFocus();
}

void PlaybackCommands::Panic() {
    if (WinMidiPort::Exists()) {
        WinMidiPort::Instance()->ResetAll();
        return;
    }
    WinMidiPort port;
    port.ResetAll();
}

std::unique_ptr<TransportBar> PlaybackCommands::MakeTransportBar(QWidget* palette) {
    return std::make_unique<TransportBar>(palette,
                                          TransportBar::Handlers{&Play, &Stop, &RecordCommands::Record});
}

void PlaybackCommands::StopFinishedPlayback() {
    TaskPlay& task = TaskPlay::Instance();
    if (task.Active()) SayWhenNotRealTime();
    if (task.Active() && (task.Finished() || !gPlaying)) Stop();
}

void PlaybackCommands::FollowPlayback() {
    CZunaWinView* view = CursorView();
    PlayCursor* cursor = view ? PlayCursor::Instance(view) : nullptr;
    if (!cursor) return;
    if (Page* page = cursor->PageToShow()) {
        cursor->Hide();
        // The new page is shown from its top left; the cursor scrolls from there.
        view->ResetScroll();
        view->ShowPage(page->GetNumber());
        cursor->PageTurned();
        cursor->MarkVisible();
        PlayPosition::MoveTo(PlayPosition::GetMeasure(), PlayPosition::GetBeatIndex());
    }
}

void PlaybackCommands::RefreshPlayCursor() {
    CZunaWinView* view = CursorView();
    if (!view || !PlayPosition::TakeMoved()) return;
    PlayCursor* cursor = PlayCursor::Instance(view);
    if (!cursor) return;
    {
        BorrowedDeviceContext borrowed(*view);
        cursor->ScrollIntoView();
    }
    // Whatever waits to be painted (a scroll, an uncovered strip) is painted
    // before the bar: painted later it would cover the bar, and the next
    // inversion would leave a stray one.
    view->UpdateNow();
    BorrowedDeviceContext borrowed(*view);
    cursor->Update();
}

void PlaybackCommands::DestroyPlayCursor() {
    if (TaskPlay::Instance().Active() || RecordCommands::RealTimeView() || !PlayCursor::Existing()) return;
    if (auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance)) {
        BorrowedDeviceContext borrowed(*view);
        PlayCursor::Destroy();
        return;
    }
    PlayCursor::Destroy();
}

void PlaybackCommands::RefreshCounter() {
    if (!PlayCounter::TakeChanged()) return;
    if (CMainFrame* frame = PlaybackFrame()) frame->ShowCounter(PlayCounter::Read());
}
