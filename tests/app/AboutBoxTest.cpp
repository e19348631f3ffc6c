/*
 * Drives the about box through its tab bar, its pages and its OK handling. Most tests show it
 * modelessly so that they keep control; one runs the application command, which blocks until the
 * box closes. The tab index picks the one visible page, and OK on a page ends the box around it.
 */
#include "ShellFixture.h"

#include "app/CAboutDlg.h"
#include "platform/ui/DialogTemplates.h"
#include "resources/CommandIds.h"
#include "resources/ShellDialogTemplates.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTimer>

namespace {
std::vector<bool> Shown(CAboutDlg& about) {
    return {about.Page(0)->isVisible(), about.Page(1)->isVisible(), about.Page(2)->isVisible()};
}
} // namespace

TEST_F(ShellFixture, TheAboutBoxShowsExactlyOnePageAtATime) {
    CAboutDlg about;
    about.CreateModeless();
    EXPECT_TRUE(about.windowTitle().startsWith("A propos de Zuna ("));
    EXPECT_EQ(Shown(about), (std::vector<bool>{true, false, false}));
    auto* picture = qobject_cast<QLabel*>(about.Page(0)->Item(kIdAboutPictureTop).Widget());
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());

    auto* tabs = qobject_cast<QTabBar*>(about.Item(kIdAboutTabs).Widget());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), "Credits");
    tabs->setCurrentIndex(2);
    EXPECT_EQ(Shown(about), (std::vector<bool>{false, false, true}));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(Shown(about), (std::vector<bool>{false, true, false}));
}

TEST_F(ShellFixture, EnterOnAPageClosesTheWholeBox) {
    CAboutDlg about;
    about.CreateModeless();
    about.Page(0)->OnOK();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), ui::kIdOk);
}

TEST_F(ShellFixture, TheAboutCommandRunsTheBoxModally) {
    bool ran = false;
    // Queued before the command, since ExecuteCommand returns only after the modal box closes: the
    // timer fires inside the box's own event loop and presses OK there.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        ran = box != nullptr;
        if (box) box->OnOK();
    });
    EXPECT_TRUE(app->ExecuteCommand(kCmdAppAbout));
    EXPECT_TRUE(ran);
}

// Runs without the shell fixture, so it registers the templates itself. The death test's statement
// runs in a child process, which keeps the emptied template 618 out of the other tests.
TEST(AboutBoxDeathTest, ARightsPageWithoutItsPictureIsAFaultOfTheResources) {
    EXPECT_DEATH(
        {
            RegisterShellDialogTemplates();
            ui::DialogTemplate broken = *ui::DialogTemplates::Find(618);
            broken.controls.clear();
            ui::DialogTemplates::Register(broken);
            CAboutDlg about;
            about.CreateModeless();
        },
        "bitmapAbout, file DAbout3_Sub, line 22");
}
