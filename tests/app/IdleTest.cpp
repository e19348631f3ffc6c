/*
 * Checks the application's idle pass, first as a table of named steps and then by running it. The
 * table test needs no shell. The fixture tests call OnIdle by hand and read what it leaves behind:
 * the names of the steps that ran, the collected messages and the global splash pointer.
 */
#include "ShellFixture.h"

#include <QMouseEvent>

#include <string>

namespace {
// Copies the C strings into std::string so that EXPECT_EQ compares their text and not their
// addresses.
std::vector<std::string> Names(const std::vector<const char*>& names) {
    return std::vector<std::string>(names.begin(), names.end());
}
} // namespace

TEST(IdleStepsTest, TheIdlePassRunsItsStepsInTheirOrder) {
    std::vector<std::string> names;
    std::vector<std::string> windowSteps;
    for (const CZunaWinApp::IdleStep& step : CZunaWinApp::IdleSteps()) {
        names.push_back(step.name);
        if (step.needsScoreWindow) windowSteps.push_back(step.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"RaiseSplash", "ReportMidiOutError", "LendDeviceContext",
                                               "UpdateInsertionHighlight", "BlinkCaret", "PollMidiInput",
                                               "StartRecordTask", "EndRecordTask", "SendWaitingMixerChanges",
                                               "StopFinishedPlayback", "FollowPlayback", "StartFollowing",
                                               "DestroyPlayCursor", "RefreshPlayCursor", "RefreshCounter",
                                               "ReturnDeviceContext", "FrameworkIdle"}));
    EXPECT_EQ(windowSteps.front(), "LendDeviceContext");
    EXPECT_EQ(windowSteps.back(), "ReturnDeviceContext");
    // With the order fixed above, these three checks pin the whole set: the third to the sixteenth
    // of the 17 steps make 14, so no step between lending and returning can lack the flag.
    EXPECT_EQ(windowSteps.size(), 14u);
}

TEST_F(ShellFixture, WithNoScoreWindowTheIdlePassOnlyServesTheSplashAndTheMidiMessage) {
    EXPECT_TRUE(app->OnIdle(0));
    EXPECT_EQ(Names(app->LastIdlePass()),
              (std::vector<std::string>{"RaiseSplash", "ReportMidiOutError", "FrameworkIdle"}));
}

TEST_F(ShellFixture, AFailedMidiOutputIsReportedOncePerRun) {
    gMidiOutError = true;
    app->OnIdle(0);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Port MIDI en cours d'utilisation par une autre application"}));
    EXPECT_FALSE(gMidiOutError);
    // The messages are not cleared, so a second report would make the count 2.
    gMidiOutError = true;
    app->OnIdle(1);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ShellFixture, TheSplashComesBackUntilItIsClicked) {
    ASSERT_NE(gSplashWindow, nullptr);
    gSplashWindow->hide();
    app->OnIdle(0);
    ASSERT_NE(gSplashWindow, nullptr);
    EXPECT_TRUE(gSplashWindow->isVisible());

    DSplash* splash = gSplashWindow;
    // childAt gives null where no child lies, and sendEvent does no hit testing, so the press must
    // go to the topmost widget itself.
    QWidget* picture = splash->childAt(splash->width() / 2, splash->height() / 3);
    QWidget* target = picture ? picture : splash;
    const QPointF inside(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, inside, target->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    EXPECT_EQ(gSplashWindow, nullptr);
    // No event loop runs here, so pending deleteLater calls are carried out by hand before the
    // next pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app->OnIdle(1);
    EXPECT_EQ(gSplashWindow, nullptr);
}

TEST_F(ShellFixture, EnterOrEscapeClosesTheSplashToo) {
    ASSERT_NE(gSplashWindow, nullptr);
    gSplashWindow->OnCancel();
    EXPECT_EQ(gSplashWindow, nullptr);
}
