/*
 * Checks the insert palette's state: the chosen tool kind, the item kept for each kind, the C clef
 * choice, three on/off modifiers and the cursor number that goes with a choice. That state is
 * reached through free functions and outlives a test, so the fixture resets it before and after
 * each one. Two hooks stand in for the rest of the program: one answers whether the score is
 * playing, the other records the cursors handed out. Tests choose a kind before an item, because
 * an item is stored under the kind chosen at that moment.
 */
#include "tools/insert/PaletteToolState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The hooks are free functions that carry no context, so the tests steer and read them through
// these two variables.
bool playing = false;
std::vector<int> cursorsGiven;

bool Playing() {
    return playing;
}

void RecordCursor(int cursor) {
    cursorsGiven.push_back(cursor);
}

class PaletteToolStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        playing = false;
        cursorsGiven.clear();
        SetPaletteToolHooks(&Playing, &RecordCursor);
        // Resetting must not report a cursor: the tests below compare the whole recorded list,
        // which was emptied before this call.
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
    // Each modifier is 0 or 1, so the sum is 0 only when all three are off.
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
    // Two entries for four calls: choosing a kind reports nothing, choosing an item reports one
    // cursor.
    EXPECT_EQ(cursorsGiven, (std::vector<int>{526, 513}));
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

TEST_F(PaletteToolStateTest, EachKindAndItemShowsItsCursor) {
    // Notes 1, 9 and 19 give 479 plus the item, while 23, 27, 29 and 34 give 477 plus the item,
    // with 28 cut out as the arrow. Clefs 6 and 7 share 517, so 5 gives 511 plus the item but 9
    // gives 510 plus the item.
    const struct {
        uint8_t kind;
        int16_t item;
        int cursor;
    } cases[] = {
        {kToolNotes, 9, 488},
        {kToolNotes, 1, 480},
        {kToolNotes, 19, 498},
        {kToolNotes, 21, 499},
        {kToolNotes, 23, 500},
        {kToolNotes, 27, 504},
        {kToolNotes, 28, kArrowToolCursor},
        {kToolNotes, 29, 506},
        {kToolNotes, 34, 511},
        {kToolNotes, 40, 499},
        {kToolClefs, 5, 516},
        {kToolClefs, 6, 517},
        {kToolClefs, 7, 517},
        {kToolClefs, 8, 518},
        {kToolClefs, 9, 519},
        {kToolClefs, 10, kArrowToolCursor},
        {kToolClefs, 0, kArrowToolCursor},
        {kToolDynamics, 17, 538},
        {kToolDynamics, 18, 499},
        {kToolArticulations, 3, 499},
        {kToolText, 2, 499},
        {9, 1, kArrowToolCursor},
        {kToolGraphics, 1, 499},
        {kToolGraphics, 5, kArrowToolCursor},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolCursorResource(c.kind, c.item), c.cursor) << int(c.kind) << " " << c.item;
    // With kind 9 chosen an item only turns the cursor into the arrow.
    SetPaletteToolKind(9);
    SetPaletteToolItem(3);
    // A single entry also shows that the lookups in the loop above recorded no cursor.
    EXPECT_EQ(cursorsGiven, (std::vector<int>{kArrowToolCursor}));
}

TEST_F(PaletteToolStateTest, TheCClefDialogMapsItsChoicesToClefItems) {
    // Until the dialog has been opened once no C clef is chosen: it preselects
    // choice 7 after making the C clef item 6.
    EXPECT_EQ(CClefDialogPreselection(), 7);
    EXPECT_EQ(GetCClefTool(), 6);
    const struct { int16_t item, choice; } pairs[] = {{11, 5}, {12, 6}, {6, 7}, {13, 8}, {14, 9}};
    for (const auto& p : pairs) {
        SetCClefTool(p.item);
        EXPECT_EQ(CClefDialogPreselection(), p.choice);
        EXPECT_EQ(CClefItemOfChoice(p.choice), p.item);
    }
    // Item 7 is not among the pairs and falls back to choice 7, the same as item 6.
    SetCClefTool(7);
    EXPECT_EQ(CClefDialogPreselection(), 7);
    EXPECT_EQ(CClefItemOfChoice(4), 0);
    // The argument is a clef item, not a choice number: 13 is what choice 8 maps to.
    ApplyCClefDialogChoice(13);
    EXPECT_EQ(GetPaletteToolKind(), kToolClefs);
    EXPECT_EQ(GetPaletteToolItem(kToolClefs), 13);
    EXPECT_EQ(GetCClefTool(), 13);
}
