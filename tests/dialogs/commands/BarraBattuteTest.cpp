// "Barres de mesure" as its command reads it: the range it opens at, the side
// the document keeps, and the kind and format buttons pressed one at a time.
#include "dialogs/commands/BarraBattute.h"
#include "MeasureDialogFixture.h"

namespace {
using BarraBattuteTest = MeasureDialogFixture;
using DInBarraBattuteTest = DBarraBattuta;
} // namespace

TEST_F(BarraBattuteTest, OpensWithTheSingleLineTheConnectedFormatAndTheKeptSide) {
    // The kept code 6 opens at the left side and 7 at the right. The 0 row is a code of neither
    // side and must fall back to the right.
    const struct {
        int16_t kept, side;
        int checked;
    } cases[] = {{6, DInBarraBattuteTest::kSideLeft, DInBarraBattuteTest::kLeft},
                 {7, DInBarraBattuteTest::kSideRight, DInBarraBattuteTest::kRight},
                 {0, DInBarraBattuteTest::kSideRight, DInBarraBattuteTest::kRight}};
    for (const auto& c : cases) {
        // Set before the dialog is built, since the side is taken from the record when it opens.
        Record()->SetBarlineFormat(c.kept);
        BarraBattute dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.windowTitle(), "Barres de mesure");
        EXPECT_EQ(dialog.GetSide(), c.side) << c.kept;
        EXPECT_TRUE(dialog.IsItemChecked(c.checked)) << c.kept;
        // Kind and format open at their first button in every case, whatever side was kept.
        EXPECT_EQ(dialog.GetKind(), 0);
        EXPECT_EQ(dialog.GetFormat(), 0);
        EXPECT_TRUE(dialog.Item(DInBarraBattuteTest::kKindButtons[0]).GetState());
        EXPECT_TRUE(dialog.Item(DInBarraBattuteTest::kFormatButtons[0]).GetState());
        // Without a selection both measures are the first measure number.
        EXPECT_EQ(dialog.GetFromMeasure(), 1);
        EXPECT_EQ(dialog.GetToMeasure(), 1);
        // Clicks whichever side is not checked, so that the click has to change something: the
        // case of 6 opens at the left and presses right, the other two press left.
        Click(dialog, c.checked == DInBarraBattuteTest::kLeft ? DInBarraBattuteTest::kRight
                                                              : DInBarraBattuteTest::kLeft);
        EXPECT_EQ(dialog.GetSide(), c.checked == DInBarraBattuteTest::kLeft ? DInBarraBattuteTest::kSideRight
                                                                            : DInBarraBattuteTest::kSideLeft);
    }
}

TEST_F(BarraBattuteTest, AKindOrFormatButtonIsPressedAloneAndGivesItsCode) {
    BarraBattute dialog(document);
    dialog.CreateModeless();
    // The codes do not follow the order of the buttons at the end of the row: the fifth button
    // gives 5 and the sixth gives 4. Code that uses the button's index as the kind would swap the
    // last two.
    const int16_t kindCodes[DInBarraBattuteTest::kKinds] = {0, 1, 2, 3, 5, 4};
    for (int i = 0; i < DInBarraBattuteTest::kKinds; ++i) {
        Click(dialog, DInBarraBattuteTest::kKindButtons[i]);
        EXPECT_EQ(dialog.GetKind(), kindCodes[i]) << i;
        // All the buttons are read after each click, so a button that stays down beside the new
        // one is caught as well as one that fails to go down.
        for (int j = 0; j < DInBarraBattuteTest::kKinds; ++j)
            EXPECT_EQ(dialog.Item(DInBarraBattuteTest::kKindButtons[j]).GetState(), i == j) << i << " " << j;
    }
    // A click on the button already pressed keeps it pressed.
    Click(dialog, DInBarraBattuteTest::kKindButtons[DInBarraBattuteTest::kKinds - 1]);
    EXPECT_TRUE(dialog.Item(DInBarraBattuteTest::kKindButtons[DInBarraBattuteTest::kKinds - 1]).GetState());
    // Runs from the last format to the first because the dialog opens with format 0 pressed: in
    // this order each click moves to another button, including the final one back to 0.
    for (int i = DInBarraBattuteTest::kFormats - 1; i >= 0; --i) {
        Click(dialog, DInBarraBattuteTest::kFormatButtons[i]);
        EXPECT_EQ(dialog.GetFormat(), i);
        for (int j = 0; j < DInBarraBattuteTest::kFormats; ++j)
            EXPECT_EQ(dialog.Item(DInBarraBattuteTest::kFormatButtons[j]).GetState(), i == j)
                << i << " " << j;
    }
    EXPECT_EQ(dialog.GetKind(), 4); // the kind stays as it was
}

TEST_F(BarraBattuteTest, OpensAtTheSelectedRunOfMeasures) {
    // The places count measures from 0 and the expected numbers from 1, so places 1 to 3 give
    // measures 2 to 4. With a gap, as in places 0 and 2, the range ends before the gap and is
    // measure 1 alone.
    const struct {
        std::vector<int> places;
        int16_t from, to;
    } cases[] = {{{1, 2, 3}, 2, 4}, {{4}, 5, 5}, {{0, 2}, 1, 1}};
    for (const auto& c : cases) {
        // The selection has to be in place before the dialog is built, because its range is read
        // on opening.
        Select(c.places);
        BarraBattute dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.GetFromMeasure(), c.from);
        EXPECT_EQ(dialog.GetToMeasure(), c.to);
        // The getters and the typed fields are checked apart, so the numbers the user sees must
        // agree with those the command would use.
        EXPECT_EQ(dialog.ItemInt(MeasureRangeFields::kFromField), c.from);
        EXPECT_EQ(dialog.ItemInt(MeasureRangeFields::kToField), c.to);
        // Filling in the range must not count as a bad entry: the dialog opens without a beep.
        EXPECT_EQ(dialog.BeepCount(), 0);
    }
}
