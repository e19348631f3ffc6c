// "Indication de mesure" as its command reads it: common time and the regular
// form at opening, the picture buttons' meters, and the irregular meter as it
// is typed, with its bounds.
#include "dialogs/commands/TempoBattuta.h"
#include "MeasureDialogFixture.h"

#include <QCoreApplication>
#include <QFocusEvent>

namespace {
using TempoBattutaTest = MeasureDialogFixture;
using DInTempoBattutaTest = DTempoBattuta;
} // namespace

TEST_F(TempoBattutaTest, OpensAtCommonTimeInTheRegularForm) {
    TempoBattuta dialog(document);
    dialog.CreateModeless();
    EXPECT_EQ(dialog.windowTitle(), "Indication de mesure");
    EXPECT_EQ(dialog.GetForm(), 1);
    EXPECT_EQ(dialog.GetForm(), 1); // reading the form changes nothing
    // Kinds count from 6 in the order of the picture buttons, so 6 belongs to button 0, which is
    // down below.
    EXPECT_EQ(dialog.GetKind(), 6);
    EXPECT_EQ(dialog.GetNumerator(), 4);
    EXPECT_EQ(dialog.GetDenominator(), 4);
    // The irregular meter has its own starting value, 6/4, even while the regular form is chosen.
    // Two addends of 0 mean that its numerator is a single number and not a sum.
    EXPECT_EQ(dialog.GetIrregularTotal(), 6);
    EXPECT_EQ(dialog.GetFirstAddend(), 0);
    EXPECT_EQ(dialog.GetSecondAddend(), 0);
    EXPECT_EQ(dialog.GetIrregularDenominator(), 4);
    EXPECT_EQ(dialog.ItemText(DInTempoBattutaTest::kIrregularNumeratorField), "6");
    EXPECT_EQ(dialog.ItemText(DInTempoBattutaTest::kIrregularDenominatorField), "4");
    EXPECT_TRUE(dialog.IsItemChecked(DInTempoBattutaTest::kRegular));
    EXPECT_FALSE(dialog.IsItemChecked(DInTempoBattutaTest::kIrregular));
    EXPECT_TRUE(dialog.Item(DInTempoBattutaTest::kMeterButtons[0]).GetState());
    EXPECT_EQ(dialog.BeepCount(), 0);
}

TEST_F(TempoBattutaTest, EachPictureButtonGivesItsMeterInTheRegularForm) {
    TempoBattuta dialog(document);
    dialog.CreateModeless();
    // Buttons 0 and 2 both give 4/4, so the numbers alone do not tell which was pressed; the kind
    // does, with 6 for one and 8 for the other.
    const int16_t meters[DInTempoBattutaTest::kMeters][2] = {{4, 4}, {2, 2}, {4, 4},  {3, 4}, {2, 4}, {4, 8},
                                                             {3, 8}, {2, 8}, {12, 8}, {9, 8}, {6, 8}};
    // Runs downwards because button 0 is already down at opening: by the time it is clicked
    // another button has taken its place, so its click has something to change.
    for (int i = DInTempoBattutaTest::kMeters - 1; i >= 0; --i) {
        // Typing moves the dialog to form 2, which gives the click below a form to switch back
        // from. The text alternates because the field keeps it after the click, and setting the
        // same text again would signal no change in Qt.
        dialog.SetItemText(DInTempoBattutaTest::kIrregularNumeratorField,
                           i % 2 ? "3+2" : "2+3"); // the irregular form first
        ASSERT_EQ(dialog.GetForm(), 2);
        Click(dialog, DInTempoBattutaTest::kMeterButtons[i]);
        EXPECT_EQ(dialog.GetForm(), 1) << i;
        EXPECT_TRUE(dialog.IsItemChecked(DInTempoBattutaTest::kRegular)) << i;
        EXPECT_EQ(dialog.GetKind(), 6 + i);
        EXPECT_EQ(dialog.GetNumerator(), meters[i][0]) << i;
        EXPECT_EQ(dialog.GetDenominator(), meters[i][1]) << i;
        // The clicked button must be down and the others up, so the buttons exclude one another.
        for (int j = 0; j < DInTempoBattutaTest::kMeters; ++j)
            EXPECT_EQ(dialog.Item(DInTempoBattutaTest::kMeterButtons[j]).GetState(), i == j) << i << " " << j;
        // The typed meter stays in its fields.
        EXPECT_EQ(dialog.ItemText(DInTempoBattutaTest::kIrregularNumeratorField), i % 2 ? "3+2" : "2+3");
    }
}

TEST_F(TempoBattutaTest, TheTypedNumeratorIsANumberOrASumWithinItsBounds) {
    TempoBattuta dialog(document);
    dialog.CreateModeless();
    // The order of the rows matters, because one dialog runs through them and an unreadable text
    // keeps the previous meter: "", "abc" and "x-1,5" still give the 3 and 3 + 0 left by "3+", and
    // "-1+5" the 99 left by "60+50". A sum past the bound loses its addends: 60 + 50 = 110 becomes
    // 99 with 0 and 0. The last two rows exceed the 32767 an int16_t can hold and must still end
    // at 99 instead of wrapping round to a negative number.
    const struct {
        const char* typed;
        const char* shown;
        int16_t total, first, second;
        int beeps;
    } cases[] = {
        // An empty or unreadable numerator is left as typed, for the
        // confirmation to refuse, and the meter keeps what it had.
        {"3+2", "3+2", 5, 3, 2, 0},
        {"5", "5", 5, 0, 0, 0},
        {"3+", "3+", 3, 3, 0, 0},
        {"", "", 3, 3, 0, 0},
        {"abc", "abc", 3, 3, 0, 0},
        {"x-1,5", "x-1,5", 3, 3, 0, 0},
        {"0", "1", 1, 0, 0, 1},
        {"60+50", "99", 99, 0, 0, 1},
        {"-1+5", "-1+5", 99, 0, 0, 0},
        {"70000", "99", 99, 0, 0, 1},
        {"30000+30000", "99", 99, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // Goes back to the regular form before each row, so that form 2 below is the work of this
        // row's text, even of one that cannot be read.
        Click(dialog, DInTempoBattutaTest::kMeterButtons[2]);
        const int beeps = dialog.BeepCount();
        dialog.SetItemText(DInTempoBattutaTest::kIrregularNumeratorField, c.typed);
        EXPECT_EQ(dialog.ItemText(DInTempoBattutaTest::kIrregularNumeratorField), c.shown) << c.typed;
        EXPECT_EQ(dialog.GetIrregularTotal(), c.total) << c.typed;
        EXPECT_EQ(dialog.GetFirstAddend(), c.first) << c.typed;
        EXPECT_EQ(dialog.GetSecondAddend(), c.second) << c.typed;
        EXPECT_EQ(dialog.BeepCount() - beeps, c.beeps) << c.typed;
        EXPECT_EQ(dialog.GetForm(), 2) << c.typed;
        EXPECT_TRUE(dialog.IsItemChecked(DInTempoBattutaTest::kIrregular)) << c.typed;
    }
}

TEST_F(TempoBattutaTest, TheTypedDenominatorIsAtLeastTwoAndAtMostTheShortestValue) {
    TempoBattuta dialog(document);
    dialog.CreateModeless();
    // The field and the value have different lower bounds. "1" may stand in the field without a
    // beep, yet the denominator is 2; "0" is rewritten to "1" with a beep and also gives 2. At the
    // top both agree: 500 becomes 128.
    const struct {
        const char* typed;
        const char* shown;
        int16_t denominator;
        int beeps;
    } cases[] = {
        {"8", "8", 8, 0}, {"1", "1", 2, 0}, {"0", "1", 2, 1}, {"", "", 2, 0}, {"500", "128", 128, 1}};
    for (const auto& c : cases) {
        const int beeps = dialog.BeepCount();
        dialog.SetItemText(DInTempoBattutaTest::kIrregularDenominatorField, c.typed);
        EXPECT_EQ(dialog.ItemText(DInTempoBattutaTest::kIrregularDenominatorField), c.shown) << c.typed;
        EXPECT_EQ(dialog.GetIrregularDenominator(), c.denominator) << c.typed;
        EXPECT_EQ(dialog.BeepCount() - beeps, c.beeps) << c.typed;
        // Nothing returns the dialog to the regular form between rows, so it is the first row,
        // "8", that shows typing a denominator switches to the irregular one.
        EXPECT_EQ(dialog.GetForm(), 2);
    }
}

TEST_F(TempoBattutaTest, TheRadiosAndTheFocusOfTheTypedFieldsChooseTheForm) {
    TempoBattuta dialog(document);
    dialog.CreateModeless();
    // The numerator and denominator fields are not touched here, so the radio buttons alone must
    // carry the form.
    Click(dialog, DInTempoBattutaTest::kIrregular);
    EXPECT_EQ(dialog.GetForm(), 2);
    Click(dialog, DInTempoBattutaTest::kRegular);
    EXPECT_EQ(dialog.GetForm(), 1);
    for (int field :
         {DInTempoBattutaTest::kIrregularNumeratorField, DInTempoBattutaTest::kIrregularDenominatorField}) {
        // Without this the second field would find the form already at 2 and prove nothing.
        Click(dialog, DInTempoBattutaTest::kRegular);
        // The event is sent straight to the field, since real keyboard focus depends on the window
        // being active. sendEvent returns after the field has handled it, so the event can live on
        // the stack and the form can be read at once.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(dialog.Item(field).Widget(), &focusIn);
        EXPECT_EQ(dialog.GetForm(), 2) << field;
        EXPECT_TRUE(dialog.IsItemChecked(DInTempoBattutaTest::kIrregular)) << field;
        EXPECT_FALSE(dialog.IsItemChecked(DInTempoBattutaTest::kRegular)) << field;
    }
}
