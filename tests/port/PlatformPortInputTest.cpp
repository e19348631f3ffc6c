/*
 * Runs a port's button and key questions through the application's input, which answers from the
 * shared InputState. Most tests script that state directly; the last one feeds it Qt mouse events.
 * Both the state and the installed input outlive a single test, so SetUp and TearDown put them
 * back around each one.
 */
#include "port/PlatformPortInput.h"
#include "platform/ui/InputState.h"
#include "port/WinPort.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ui;

namespace {
// The application's input installed as the port's, with a scripted state.
class PlatformPortInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        InputState::Pump(); // events still waiting would overwrite the script
        input = &PlatformPortInput::Install();
        input->SetButtonsSwapped(false);
        InputState::Instance().Reset();
    }
    void TearDown() override {
        InputState::Instance().Reset();
        input->SetButtonsSwapped(false);
        // Removes the installed input, so that no later test asks it.
        PortInput::Install(nullptr);
    }

    PlatformPortInput* input = nullptr;
    WinPort port{nullptr, 1500, 1500, 72, 72};
};
} // namespace

TEST_F(PlatformPortInputTest, PrimaryButtonFollowsTheSwappedSetting) {
    // The primary button is the left one, or the right one when swapped; holding the other button
    // as well does not get in the way.
    struct {
        Qt::MouseButtons buttons;
        bool swapped;
        bool down;
    } const cases[] = {
        {Qt::LeftButton, false, true}, {Qt::RightButton, false, false},
        {Qt::NoButton, false, false},  {Qt::LeftButton, true, false},
        {Qt::RightButton, true, true}, {Qt::LeftButton | Qt::RightButton, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << int(c.buttons) << " swapped " << c.swapped);
        input->SetButtonsSwapped(c.swapped);
        InputState::Instance().SetMouseButtons(c.buttons);
        EXPECT_EQ(port.StillDown(), c.down);
    }
}

TEST_F(PlatformPortInputTest, ArrowKeysInTheirOrderAndShift) {
    struct {
        std::vector<int> keys;
        // 1 left, 2 right, 3 up, 4 down, 0 none. The first one held in that order wins: Down and
        // Left together give 1, even though Down was pressed first.
        int16_t arrow;
    } const cases[] = {
        {{}, 0},           {{Qt::Key_Left}, 1}, {{Qt::Key_Right}, 2},
        {{Qt::Key_Up}, 3}, {{Qt::Key_Down}, 4}, {{Qt::Key_Down, Qt::Key_Left}, 1},
        {{Qt::Key_A}, 0},
    };
    InputState& state = InputState::Instance();
    for (const auto& c : cases) {
        state.Reset();
        for (int key : c.keys)
            state.SetKeyDown(key, true);
        EXPECT_EQ(port.GetArrowKey(), c.arrow) << c.keys.size() << " keys";
    }
    state.Reset();
    EXPECT_FALSE(input->KeyDown(PortInput::Key::Shift));
    state.SetModifiers(Qt::ShiftModifier);
    EXPECT_TRUE(input->KeyDown(PortInput::Key::Shift));
    // Clears the modifier, so that the key alone has to count as Shift.
    state.Reset();
    state.SetKeyDown(Qt::Key_Shift, true);
    EXPECT_TRUE(input->KeyDown(PortInput::Key::Shift));
}

// A polling loop sees the release that arrives while it polls.
TEST_F(PlatformPortInputTest, PollingLoopSeesTheButtonReleased) {
    QWidget widget;
    widget.resize(50, 50);
    widget.show();
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    ASSERT_TRUE(port.StillDown());

    // postEvent only queues the release and takes ownership of it, so StillDown has to process
    // waiting events to see it: the first call already answers false and polls stays 0. The limit
    // of 100 keeps a missed release from looping forever.
    QCoreApplication::postEvent(&widget,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    int polls = 0;
    while (port.StillDown() && polls < 100)
        ++polls;
    EXPECT_EQ(polls, 0);
}
