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
#include "display/InsertionCaret.h"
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

#include <QLayout>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kSilentNoticeMs = 10000;
constexpr int kTransportGap = 4;
constexpr int kTransportButtonWidth = 44;
constexpr int kTransportButtonHeight = 26;
bool gSilenceSaid = false;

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

CZunaWinView* PlayingView() {
    auto* view = dynamic_cast<CZunaWinView*>(TaskPlay::Instance().Window());
    // The playing window stays the current one while the score plays; any
    // other window is never drawn on.
    return view && view == WindowZuna::instance ? view : nullptr;
}

} // namespace

void PlaybackCommands::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdPlay, &Play);
    frame.OnCommand(kCmdPaletteAudio, &Play);
    frame.OnCommand(kCmdStop, &Stop);
    frame.OnCommand(kCmdPanic, &Panic);
    ScoreViewKeys::InstallPlayback({[] { Play(); }, [] { Stop(); }});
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
    if (!gRecording && TaskPlay::Instance().Prepared()) TaskPlay::Instance().Stop();
    gPlayTaskRunning = false;
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->EnableControls();
    gPlaying = false;
    gRecording = false;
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

void PlaybackCommands::FillTransportPalette(QWidget* palette) {
    if (!palette) return;
    const struct {
        const char* label;
        const char* tip;
        void (*action)();
    } buttons[] = {
        {"lect", "Ecoute", &Play},
        {"stop", "Stop", &Stop},
        {"enr", "Enregistrement", &RecordCommands::Record},
    };
    int left = kTransportGap;
    for (const auto& entry : buttons) {
        auto* button = new QToolButton(palette);
        button->setText(QString::fromUtf8(entry.label));
        button->setToolTip(QString::fromUtf8(entry.tip));
        button->setGeometry(left, kTransportGap, kTransportButtonWidth, kTransportButtonHeight);
        if (entry.action)
            QObject::connect(button, &QToolButton::clicked, entry.action);
        else
            button->setEnabled(false);
        left += kTransportButtonWidth + kTransportGap;
    }
    auto* metronome = new QToolButton(palette);
    metronome->setText(QStringLiteral("métro"));
    metronome->setToolTip(QStringLiteral("Métronome"));
    metronome->setCheckable(true);
    metronome->setChecked(GetPrefMetronomeOn() != 0);
    metronome->setGeometry(left, kTransportGap, kTransportButtonWidth, kTransportButtonHeight);
    QObject::connect(metronome, &QToolButton::toggled, [](bool on) { SetPrefMetronomeOn(on ? 1 : 0); });
    left += kTransportButtonWidth + kTransportGap;
    // The buttons stand at fixed places, outside the palette's grid: the
    // palette takes their size (an empty grid would shrink it to nothing,
    // and a window of no size is never shown).
    if (palette->layout()) palette->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    palette->setFixedSize(left, kTransportButtonHeight + 2 * kTransportGap);
}

void PlaybackCommands::StopFinishedPlayback() {
    TaskPlay& task = TaskPlay::Instance();
    if (task.Active() && (task.Finished() || !gPlaying)) Stop();
}

void PlaybackCommands::FollowPlayback() {
    CZunaWinView* view = PlayingView();
    PlayCursor* cursor = view ? PlayCursor::Instance(view) : nullptr;
    if (!cursor || !TaskPlay::Instance().Active()) return;
    if (Page* page = cursor->PageToShow()) {
        cursor->Hide();
        view->ShowPage(page->GetNumber());
        cursor->PageTurned();
        cursor->MarkVisible();
        PlayPosition::MoveTo(PlayPosition::GetMeasure(), PlayPosition::GetBeatIndex());
    }
}

void PlaybackCommands::RefreshPlayCursor() {
    CZunaWinView* view = PlayingView();
    if (!view || !TaskPlay::Instance().Active() || !PlayPosition::TakeMoved()) return;
    if (PlayCursor* cursor = PlayCursor::Instance(view)) {
        BorrowedDeviceContext borrowed(*view);
        cursor->Update();
    }
}

void PlaybackCommands::DestroyPlayCursor() {
    if (TaskPlay::Instance().Active() || !PlayCursor::Existing()) return;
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
