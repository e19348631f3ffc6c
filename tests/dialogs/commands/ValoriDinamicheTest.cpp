// "Changer la vélocité" as its command reads it: the choice kept in the
// document, the track bar linked to the field entered last, and values
// outside 1 .. 127, typed, pasted or stored, brought within them.
#include "dialogs/commands/ValoriDinamiche.h"

#include "model/structure/relations/DocumentPreferencesRel.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include "model/structure/preferences/NotePref.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QSlider>

#include <memory>

namespace {

using DInValoriDinamicheTest = DValoriDinamica;

// Each test works on a fresh one-page score. Tests that need known velocities call Store before
// they build the dialog; the others open it on whatever the builder's preferences hold.
class ValoriDinamicheTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score = std::make_unique<ScoreBuilder>();
        score->Pages({1}).AllPreferences(nullptr).Measures(2);
        document = score->GetDocument();
    }
    // The score goes first, while the base fixture is still set up: the reverse of the order in
    // SetUp.
    void TearDown() override {
        score.reset();
        ScoreFixture::TearDown();
    }
    // Writes the four velocity settings inside a single InStep call. A failed ASSERT_NE leaves
    // only this helper; the calling test runs on.
    void Store(int16_t mode, int16_t value, int16_t start, int16_t end) {
        auto* notes = DocumentPreferencesRel::Get<NotePref>(document);
        ASSERT_NE(notes, nullptr);
        InStep([&] {
            notes->SetVelocityMode(mode);
            notes->SetVelocityValue(value);
            notes->SetVelocityStart(start);
            notes->SetVelocityEnd(end);
        });
    }
    // Delivers the focus event straight to the field's widget, so the field reacts before Enter
    // returns and the test doesn't depend on the window being active.
    static void Enter(ui::Dialog& dialog, int field) {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(dialog.Item(field).Widget(), &focusIn);
    }
    // triggerAction moves the bar as a user's action would. The cast is unchecked, so kSlider must
    // stay a QSlider.
    static void Slide(ui::Dialog& dialog, QAbstractSlider::SliderAction action) {
        static_cast<QSlider*>(dialog.Item(DInValoriDinamicheTest::kSlider).Widget())->triggerAction(action);
    }
    std::unique_ptr<ScoreBuilder> score;
    // Taken from score in SetUp and not owned here; not to be used once score is reset.
    Document* document = nullptr;
};

} // namespace

TEST_F(ValoriDinamicheTest, OpensOnTheKeptChoiceWithStoredValuesBounded) {
    // The odd modes 1 and 7 open on the single value, the even 0 and 6 on the ramp. In the last
    // row 300 comes down to 127, while -5 and 0 come up to 1.
    const struct {
        int16_t mode, value, start, end;
        bool single;
        int16_t shownValue, shownStart, shownEnd;
    } cases[] = {
        {1, 90, 40, 100, true, 90, 40, 100},
        {7, 90, 40, 100, true, 90, 40, 100},
        {0, 90, 40, 100, false, 90, 40, 100},
        {6, 300, -5, 0, false, 127, 1, 1}, // a damaged record
    };
    for (const auto& c : cases) {
        Store(c.mode, c.value, c.start, c.end);
        ValoriDinamiche dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Changer la vélocité"));
        EXPECT_EQ(dialog.IsSingleValue(), c.single) << c.mode;
        EXPECT_EQ(dialog.IsItemChecked(DInValoriDinamicheTest::kSingleValue), c.single) << c.mode;
        EXPECT_EQ(dialog.GetValue(), c.shownValue) << c.mode;
        EXPECT_EQ(dialog.GetStartValue(), c.shownStart) << c.mode;
        EXPECT_EQ(dialog.GetEndValue(), c.shownEnd) << c.mode;
        // toInt gives 0 for text that is no number, so an empty field fails here too: every
        // expected value is at least 1.
        EXPECT_EQ(dialog.ItemText(DInValoriDinamicheTest::kValueField).toInt(), c.shownValue) << c.mode;
        // Stored values are bounded silently, unlike typed ones.
        EXPECT_EQ(dialog.BeepCount(), 0) << c.mode;
    }
}

TEST_F(ValoriDinamicheTest, TypedValuesOutsideTheVelocitiesAreCorrectedWithABeep) {
    ValoriDinamiche dialog(document);
    dialog.CreateModeless();
    // The eleven-digit entry overflows an int. It must still end at 127: cut to 16 bits it would
    // be -6145, and a failed toInt would give 0, both of which would end at 1.
    const struct {
        int field;
        const char* typed;
        const char* shown;
        int beeps;
    } cases[] = {
        {DInValoriDinamicheTest::kValueField, "100", "100", 0},
        {DInValoriDinamicheTest::kValueField, "200", "127", 1},
        {DInValoriDinamicheTest::kStartField, "-5", "1", 1},
        {DInValoriDinamicheTest::kEndField, "0", "1", 1},
        {DInValoriDinamicheTest::kEndField, "99999999999", "127", 1},
    };
    for (const auto& c : cases) {
        // The rows share one dialog and its count keeps running, so each row compares the
        // difference.
        const int beeps = dialog.BeepCount();
        dialog.SetItemText(c.field, c.typed);
        EXPECT_EQ(dialog.ItemText(c.field), c.shown) << c.typed;
        EXPECT_EQ(dialog.BeepCount() - beeps, c.beeps) << c.typed;
    }
    // What the last row for each field left behind: 200 became 127, -5 became 1, and the end field
    // went from 1 to 127.
    EXPECT_EQ(dialog.GetValue(), 127);
    EXPECT_EQ(dialog.GetStartValue(), 1);
    EXPECT_EQ(dialog.GetEndValue(), 127);
}

TEST_F(ValoriDinamicheTest, EnteringAFieldChoosesItsFormAndLinksTheTrackBar) {
    // Opens on the single value, so that entering the start field has a choice to change.
    Store(1, 64, 40, 100);
    ValoriDinamiche dialog(document);
    dialog.CreateModeless();
    Enter(dialog, DInValoriDinamicheTest::kStartField);
    EXPECT_FALSE(dialog.IsSingleValue());
    EXPECT_TRUE(dialog.IsItemChecked(DInValoriDinamicheTest::kRamp));
    Slide(dialog, QAbstractSlider::SliderToMinimum); // the top
    EXPECT_EQ(dialog.ItemText(DInValoriDinamicheTest::kStartField), "127");
    // The single value keeps its stored 64: the bar moves only the field entered last.
    EXPECT_EQ(dialog.ItemText(DInValoriDinamicheTest::kValueField), "64");
    Enter(dialog, DInValoriDinamicheTest::kEndField);
    Slide(dialog, QAbstractSlider::SliderToMaximum); // the bottom
    EXPECT_EQ(dialog.GetEndValue(), 1);
    Enter(dialog, DInValoriDinamicheTest::kValueField);
    EXPECT_TRUE(dialog.IsSingleValue());
    EXPECT_EQ(dialog.BeepCount(), 0);
}

TEST_F(ValoriDinamicheTest, TheRadioButtonsChooseTheForm) {
    ValoriDinamiche dialog(document);
    dialog.CreateModeless();
    // The ramp is clicked first so that the second click has to switch back, whichever form the
    // dialog opened on.
    static_cast<QAbstractButton*>(dialog.Item(DInValoriDinamicheTest::kRamp).Widget())->click();
    EXPECT_FALSE(dialog.IsSingleValue());
    static_cast<QAbstractButton*>(dialog.Item(DInValoriDinamicheTest::kSingleValue).Widget())->click();
    EXPECT_TRUE(dialog.IsSingleValue());
}
