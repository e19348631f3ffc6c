// "Barres de mesure" as its command reads it: the range it opens at, the side
// the document keeps, and the kind and format buttons pressed one at a time.
#include "dialogs/commands/BarraBattute.h"
#include "MeasureDialogFixture.h"

namespace {
using BarraBattuteTest = MeasureDialogFixture;
using D = DBarraBattuta;
} // namespace

TEST_F(BarraBattuteTest, OpensWithTheSingleLineTheConnectedFormatAndTheKeptSide) {
    const struct {
        int16_t kept, side;
        int checked;
    } cases[] = {{6, D::kSideLeft, D::kLeft}, {7, D::kSideRight, D::kRight}, {0, D::kSideRight, D::kRight}};
    for (const auto& c : cases) {
        Record()->SetBarlineFormat(c.kept);
        BarraBattute dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.windowTitle(), "Barres de mesure");
        EXPECT_EQ(dialog.GetSide(), c.side) << c.kept;
        EXPECT_TRUE(dialog.IsItemChecked(c.checked)) << c.kept;
        EXPECT_EQ(dialog.GetKind(), 0);
        EXPECT_EQ(dialog.GetFormat(), 0);
        EXPECT_TRUE(dialog.Item(D::kKindButtons[0]).GetState());
        EXPECT_TRUE(dialog.Item(D::kFormatButtons[0]).GetState());
        // Without a selection both measures are the first measure number.
        EXPECT_EQ(dialog.GetFromMeasure(), 1);
        EXPECT_EQ(dialog.GetToMeasure(), 1);
        Click(dialog, c.checked == D::kLeft ? D::kRight : D::kLeft);
        EXPECT_EQ(dialog.GetSide(), c.checked == D::kLeft ? D::kSideRight : D::kSideLeft);
    }
}

TEST_F(BarraBattuteTest, AKindOrFormatButtonIsPressedAloneAndGivesItsCode) {
    BarraBattute dialog(document);
    dialog.CreateModeless();
    const int16_t kindCodes[D::kKinds] = {0, 1, 2, 3, 5, 4};
    for (int i = 0; i < D::kKinds; ++i) {
        Click(dialog, D::kKindButtons[i]);
        EXPECT_EQ(dialog.GetKind(), kindCodes[i]) << i;
        for (int j = 0; j < D::kKinds; ++j)
            EXPECT_EQ(dialog.Item(D::kKindButtons[j]).GetState(), i == j) << i << " " << j;
    }
    // A click on the button already pressed keeps it pressed.
    Click(dialog, D::kKindButtons[D::kKinds - 1]);
    EXPECT_TRUE(dialog.Item(D::kKindButtons[D::kKinds - 1]).GetState());
    for (int i = D::kFormats - 1; i >= 0; --i) {
        Click(dialog, D::kFormatButtons[i]);
        EXPECT_EQ(dialog.GetFormat(), i);
        for (int j = 0; j < D::kFormats; ++j)
            EXPECT_EQ(dialog.Item(D::kFormatButtons[j]).GetState(), i == j) << i << " " << j;
    }
    EXPECT_EQ(dialog.GetKind(), 4); // the kind stays as it was
}

TEST_F(BarraBattuteTest, OpensAtTheSelectedRunOfMeasures) {
    const struct {
        std::vector<int> places;
        int16_t from, to;
    } cases[] = {{{1, 2, 3}, 2, 4}, {{4}, 5, 5}, {{0, 2}, 1, 1}};
    for (const auto& c : cases) {
        Select(c.places);
        BarraBattute dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.GetFromMeasure(), c.from);
        EXPECT_EQ(dialog.GetToMeasure(), c.to);
        EXPECT_EQ(dialog.ItemInt(MeasureRangeFields::kFromField), c.from);
        EXPECT_EQ(dialog.ItemInt(MeasureRangeFields::kToField), c.to);
        EXPECT_EQ(dialog.BeepCount(), 0);
    }
}
