#include "midi/Mixer.h"

#include "display/WindowZuna.h"
#include "midi/DMixer.h"
#include "midi/MixerLiveOutput.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kMixerScreenMargin = 50;

QPointer<DMixer> gMixer;
bool gMixerHooked = false;

void PlaceMixer(DMixer* mixer) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    mixer->move(std::min(area.width() - kMixerScreenMargin, int(GetPrefMixerX())),
                std::min(area.height() - kMixerScreenMargin, int(GetPrefMixerY())));
}

// Remakes an open mixer for the window's score; shown again when it was visible.
void RemakeMixer(WindowZuna* window) {
    if (!gMixer) return;
    const bool visible = gMixer->isVisible();
    Mixer::Close();
    if (visible && window && window->GetDocument()) Mixer::Open(window);
}

// After every edit step, undo and redo: the rows show the records' values,
// or the mixer is made anew when the staves changed. The remaking waits for
// the event loop: the step may come from one of the mixer's own controls.
void MixerAfterStep() {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
    if (!gMixer || !pool || pool->RootDocument() != gMixer->GetDocument()) return;
    if (gMixer->RowsMatchDocument()) {
        gMixer->RefreshRows();
        return;
    }
    QTimer::singleShot(0, [] {
        if (gMixer && !gMixer->RowsMatchDocument()) RemakeMixer(gMixer->GetWindow());
    });
}

} // namespace

void Mixer::Open(WindowZuna* window) {
    if (!window || !window->GetDocument()) return;
    if (gMixer && gMixer->GetDocument() != window->GetDocument()) Close();
    if (!gMixerHooked) {
        MemoryManager::AddAfterStepHook(&MixerAfterStep);
        gMixerHooked = true;
    }
    MixerLiveOutput::Install();
    if (!gMixer) {
        auto* view = dynamic_cast<QWidget*>(window);
        gMixer = new DMixer(window, window->GetDocument(), view ? view->window() : nullptr);
        PlaceMixer(gMixer);
        // However the score window goes, its mixer goes first.
        if (view) QObject::connect(view, &QObject::destroyed, gMixer, [] { Mixer::Close(); });
    }
    gMixer->showNormal();
    gMixer->raise();
}

void Mixer::Close() {
    if (!gMixer) return;
    SetPrefMixerX(gMixer->x());
    SetPrefMixerY(gMixer->y());
    DMixer* mixer = gMixer;
    gMixer = nullptr;
    mixer->hide();
    mixer->deleteLater();
}

void Mixer::Hide() {
    if (gMixer) gMixer->hide();
}

bool Mixer::IsOpen() {
    return gMixer != nullptr;
}

bool Mixer::IsVisible() {
    return gMixer && gMixer->isVisible();
}

DMixer* Mixer::Dialog() {
    return gMixer;
}

void Mixer::FollowCurrentWindow(WindowZuna* window) {
    if (!gMixer || gMixer->GetWindow() == window) return;
    if (!window) {
        Close();
        return;
    }
    RemakeMixer(window);
}
