#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ui;

namespace {
class CountingApplication : public Application {
public:
    int passes = 0;
    bool OnIdle(int) override {
        ++passes;
        return true;
    }
};

DialogTemplate SmallDialog() {
    return {
        7001, "Petit", QSize(100, 50), {{kIdOk, ControlKind::DefaultButton, "OK", QRect(10, 30, 40, 14)}}};
}
} // namespace

TEST(IdleTest, PassesRunWhileTheLoopHasNoWork) {
    CountingApplication app;
    app.SetIdleInterval(5);
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GT(app.passes, 3);
}

TEST(IdleTest, NoPassRunsInsideAModalDialog) {
    CountingApplication app;
    app.SetIdleInterval(5);
    Dialog dialog(SmallDialog());
    QEventLoop loop;
    int before = -1;
    int during = -1;
    int after = -1;
    QTimer::singleShot(50, &loop, [&] {
        before = app.passes;
        QTimer::singleShot(100, &dialog, [&] {
            during = app.passes;
            dialog.EndDialog(kIdCancel);
        });
        dialog.DoModal();
        QTimer::singleShot(60, &loop, [&] {
            after = app.passes;
            loop.quit();
        });
    });
    loop.exec();
    EXPECT_GT(before, 0);
    EXPECT_EQ(during, before);
    EXPECT_GT(after, during);
}
