/*
 * Checks the nesting count of the wait cursor, through a hook that records each switch, and the
 * byte order of the default colours.
 */
#include "store/Globals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<bool> gSwitches;
void RecordSwitch(bool busy) {
    gSwitches.push_back(busy);
}
} // namespace

TEST(GlobalsTest, WaitCursorNestsAndSwitchesOnlyAtTheOuterLevel) {
    gSwitches.clear();
    SetWaitCursorHook(RecordSwitch);
    WaitCursorOff();
    EXPECT_EQ(WaitCursorLevel(), 0) << "an unmatched off stays at zero";
    WaitCursorOn(0);
    WaitCursorOn(0);
    WaitCursorOff();
    EXPECT_EQ(WaitCursorLevel(), 1);
    WaitCursorOff();
    WaitCursorOff();
    EXPECT_EQ(WaitCursorLevel(), 0);
    // The level runs 0, 1, 2, 1, 0, and the unmatched off calls keep it at 0. Just the steps from
    // 0 to 1 and from 1 to 0 reach the hook.
    EXPECT_EQ(gSwitches, (std::vector<bool>{true, false}));
    SetWaitCursorHook(nullptr);
    WaitCursorOn();
    WaitCursorOff();
}

TEST(GlobalsTest, DefaultColoursHoldRedInTheLowByte) {
    EXPECT_EQ(BlackColor, 0x000000u);
    EXPECT_EQ(WhiteColor, 0xFFFFFFu);
    EXPECT_EQ(GreyColor, 0x787878u);
    EXPECT_EQ(RedColor, 0x0000FFu);
}
