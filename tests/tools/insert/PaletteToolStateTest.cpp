#include "tools/insert/PaletteToolState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool playing = false;
std::vector<int> cursorsGiven;

bool Playing() {
    return playing;
}

void RecordCursor(uint8_t kind, int16_t item) {
    cursorsGiven.push_back(kind * 100 + item);
}

class PaletteToolStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        playing = false;
        cursorsGiven.clear();
        SetPaletteToolHooks(&Playing, &RecordCursor);
        ResetPaletteToolState();
    }
    void TearDown() override {
        SetPaletteToolHooks(nullptr, nullptr);
        ResetPaletteToolState();
    }
};

} // namespace

TEST_F(PaletteToolStateTest, StartsOnTheEighthNoteWithNothingElseChosen) {
    EXPECT_EQ(GetPaletteToolKind(), kToolNotes);
    EXPECT_EQ(GetPaletteToolItem(kToolNotes), kStartNoteItem);
    for (uint8_t kind = kToolClefs; kind <= kLastToolKind; ++kind)
        EXPECT_EQ(GetPaletteToolItem(kind), 0) << int(kind);
    EXPECT_EQ(GetCClefTool(), 0);
    EXPECT_EQ(GraceMode() + BracketedAccidental() + BracketedOrnamentAccidental(), 0);
}

TEST_F(PaletteToolStateTest, EachKindKeepsItsOwnItemAndTheCursorFollows) {
    SetPaletteToolKind(kToolDynamics);
    SetPaletteToolItem(5);
    SetPaletteToolKind(kToolClefs);
    SetPaletteToolItem(2);
    EXPECT_EQ(GetPaletteToolItem(kToolDynamics), 5);
    EXPECT_EQ(GetPaletteToolItem(kToolClefs), 2);
    EXPECT_EQ(GetPaletteToolItem(kToolNotes), kStartNoteItem);
    EXPECT_EQ(cursorsGiven, (std::vector<int>{305, 202}));
    // Kinds 9 and 10 belong to no palette: they keep nothing.
    SetPaletteToolKind(9);
    SetPaletteToolItem(4);
    EXPECT_EQ(GetPaletteToolItem(9), 0);
}

TEST_F(PaletteToolStateTest, WhileTheScorePlaysItemsAreLeftAlone) {
    SetPaletteToolKind(kToolArticulations);
    playing = true;
    SetPaletteToolItem(3);
    EXPECT_EQ(GetPaletteToolItem(kToolArticulations), 0);
    EXPECT_TRUE(cursorsGiven.empty());
    // The kind itself is still chosen: the palettes set it while playing.
    SetPaletteToolKind(kToolText);
    EXPECT_EQ(GetPaletteToolKind(), kToolText);
}

TEST_F(PaletteToolStateTest, TheModifiersFlipBetweenZeroAndOne) {
    const struct {
        void (*toggle)();
        int16_t (*value)();
    } switches[] = {{&ToggleGraceMode, &GraceMode},
                    {&ToggleBracketedAccidental, &BracketedAccidental},
                    {&ToggleBracketedOrnamentAccidental, &BracketedOrnamentAccidental}};
    for (const auto& modifier : switches) {
        modifier.toggle();
        EXPECT_EQ(modifier.value(), 1);
        modifier.toggle();
        EXPECT_EQ(modifier.value(), 0);
    }
}
