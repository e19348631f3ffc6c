/*
 * Turns the outcome of a layout command into at most one timed status bar message. A measure that
 * lacks room takes precedence over the count of measures moved on.
 */
#include "app/CrowdedSystemNotice.h"

#include "edit/structure/CrowdedSystems.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "resources/StringIds.h"

#include <QStatusBar>

namespace {

// How long the status bar keeps the notice.
constexpr int kCrowdedSystemNoticeMs = 8000;

} // namespace

void SayHowCrowdedSystemsWereDealt(const MovedOn& moved) {
    QString notice;
    if (moved.crowded)
        notice = ui::StringTable::Load(kStrMeasureLacksRoom);
    else if (moved.measures > 0)
        notice = ui::StringTable::Load(kStrMeasuresMovedOn).arg(moved.measures);
    if (notice.isEmpty()) return;
    // Without an application or a main frame the notice is dropped.
    ui::Application* app = ui::Application::Instance();
    if (ui::MainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->statusBar()->showMessage(notice, kCrowdedSystemNoticeMs);
}
