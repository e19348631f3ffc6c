#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "support/HangBound.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace ui;

namespace {
// Milliseconds between idle passes; a wait fails after the hang bound.
constexpr int kIdleTestInterval = 5;
// Inside the dialog: a tick every four idle intervals, time enough for a pass
// to come between two, and how many ticks the dialog stays open for.
constexpr int kIdleTestTick = 4 * kIdleTestInterval;
constexpr int kIdleTestTicks = 10;

class CountingApplication : public Application {
public:
    int passes = 0;
    std::function<void()> afterPass;
    bool OnIdle(int) override {
        ++passes;
        if (afterPass) afterPass();
        return true;
    }
};

// Runs the event loop until the application's passes reach the count, or the
// deadline passes; the count of passes then.
int RunUntilPassesInIdleTest(CountingApplication& app, int count) {
    QEventLoop loop;
    app.afterPass = [&] {
        if (app.passes >= count) loop.quit();
    };
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(kHangBound);
    if (app.passes < count) loop.exec();
    app.afterPass = nullptr;
    return app.passes;
}

DialogTemplate SmallDialog() {
    return {
        7001, "Petit", QSize(100, 50), {{kIdOk, ControlKind::DefaultButton, "OK", QRect(10, 30, 40, 14)}}};
}
} // namespace

TEST(IdleTest, PassesRunWhileTheLoopHasNoWork) {
    CountingApplication app;
    app.SetIdleInterval(kIdleTestInterval);
    EXPECT_GE(RunUntilPassesInIdleTest(app, 4), 4);
}

TEST(IdleTest, NoPassRunsInsideAModalDialog) {
    CountingApplication app;
    app.SetIdleInterval(kIdleTestInterval);
    const int before = RunUntilPassesInIdleTest(app, 1);
    ASSERT_GT(before, 0);

    // The dialog's loop wakes at every tick and goes idle again; outside a
    // dialog a pass would come before the next tick.
    Dialog dialog(SmallDialog());
    int ticks = 0;
    int during = -1;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
        if (++ticks < kIdleTestTicks) return;
        during = app.passes;
        dialog.EndDialog(kIdCancel);
    });
    tick.start(kIdleTestTick);
    dialog.DoModal();
    tick.stop();
    EXPECT_EQ(during, before);

    EXPECT_GT(RunUntilPassesInIdleTest(app, during + 1), during);
}
