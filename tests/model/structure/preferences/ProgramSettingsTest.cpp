/*
 * Checks the program settings, a global array of 16-bit fields that is reached by index through
 * gProgramSettings and by name through getters and setters. The fixture restores the defaults
 * before each of its tests, because a value set by one test would otherwise carry over to the
 * next. Setters change only the array; the drawing variables follow when ApplyPreferenceGlobals
 * copies them.
 */
#include "model/structure/preferences/ProgramSettings.h"

#include <gtest/gtest.h>

namespace {
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SetProgramSettingsDefaults(); }
};
} // namespace

TEST_F(ProgramSettingsTest, DefaultsFollowTheFieldTable) {
    const struct {
        int field;
        int16_t value;
    } cases[] = {{0, 1},    {2, 100},  {8, 500},   {9, 450},   {11, 40}, {13, 50},  {16, 299}, {29, 474},
                 {35, 100}, {36, 300}, {37, 6001}, {44, 9007}, {46, 1},  {48, 400}, {49, -10}, {55, 10},
                 {59, 61},  {63, -10}, {67, 0},    {70, 1},    {76, 1},  {77, 617}, {78, 100}};
    // The live array and the table of defaults are compared separately, so a reset that misses a
    // field shows up as a difference between the two.
    for (const auto& c : cases) {
        EXPECT_EQ(gProgramSettings[c.field], c.value) << "field " << c.field;
        EXPECT_EQ(ProgramSettingDefault(c.field), c.value) << "field " << c.field;
    }
    EXPECT_EQ(GetPrefGraphicsPaletteX(), 617);
    EXPECT_EQ(GetPrefSymbols3PaletteX(), 511);
    EXPECT_EQ(GetPrefNoPrintTuplets(), 1);
}

// Larger values wrap instead of being clamped: 32768 reads back as -32768, 65836 as 300 and -65537
// as -1. The fields on both sides are checked to show that the store is no wider than its own
// field.
TEST_F(ProgramSettingsTest, SettersStoreTheLowSixteenBitsOfTheirField) {
    const struct {
        int32_t given;
        int16_t stored;
    } cases[] = {{7, 7},      {-10, -10},         {32767, 32767}, {32768, -32768},
                 {65535, -1}, {65536 + 300, 300}, {-65537, -1}};
    for (const auto& c : cases) {
        SetPrefStemLength(c.given);
        EXPECT_EQ(GetPrefStemLength(), c.stored) << c.given;
        EXPECT_EQ(gProgramSettings[36], c.stored);
        EXPECT_EQ(gProgramSettings[35], 100) << "neighbour untouched";
        EXPECT_EQ(gProgramSettings[37], 6001) << "neighbour untouched";
    }
    SetPrefMixerY(70000);
    EXPECT_EQ(gProgramSettings[66], 70000 - 65536);
}

// Button n lives in field 36 + n, so button 1 is field 37 and button 8 is field 44. Field 45 must
// keep its 1, since it lies just past the last button.
TEST_F(ProgramSettingsTest, UserToolbarCodesAreFieldsThirtySevenToFortyFour) {
    SetPrefUserToolbarCode(1, 6002);
    SetPrefUserToolbarCode(8, 65536 + 9001);
    EXPECT_EQ(gProgramSettings[37], 6002);
    EXPECT_EQ(GetPrefUserToolbarCode(8), 9001);
    EXPECT_EQ(GetPrefUserToolbarCode(5), 7024);
    EXPECT_EQ(gProgramSettings[45], 1);
}

TEST_F(ProgramSettingsTest, ApplyPreferenceGlobalsFillsTheDrawingVariables) {
    const struct {
        int32_t showMargins;
        int result;
        // The flag is 1 for a nonzero setting, and the function returns the opposite. The 256 row
        // matters because its low byte is 0: copying the setting straight into the 8-bit flag
        // would lose it.
        uint8_t flag;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {-3, 0, 1}, {256, 0, 1}};
    for (const auto& c : cases) {
        SetPrefShowMargins(c.showMargins);
        EXPECT_EQ(ApplyPreferenceGlobals(), c.result) << c.showMargins;
        EXPECT_EQ(gShowMargins, c.flag) << c.showMargins;
    }
    SetPrefDoubleStaffSpacing(-450);
    SetPrefBracketSpacing(-2);
    SetPrefBraceSpacing(120);
    SetPrefBracketThickness(65535);
    ApplyPreferenceGlobals();
    EXPECT_EQ(gDoubleStaffSpacing, -450);
    EXPECT_EQ(gBracketSpacing, -2);
    EXPECT_EQ(gBraceSpacing, 120);
    EXPECT_EQ(gBracketThickness, -1);
}

// Both ends of the range are covered, 9 through the getter and 0 through the setter, since each
// has to check the button before it computes a field.
TEST(ProgramSettingsDeathTest, ToolbarButtonOutsideOneToEight) {
    EXPECT_DEATH(GetPrefUserToolbarCode(9), "button >= 1 && button <= 8, file ProgramSettings");
    EXPECT_DEATH(SetPrefUserToolbarCode(0, 1), "button >= 1 && button <= 8, file ProgramSettings");
}
