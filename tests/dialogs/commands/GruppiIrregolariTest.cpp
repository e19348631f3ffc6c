// "Tuplets" through its controls: the two numbers open at the document's last
// ratio, typed numbers keep within 1 .. 99 with a beep, and the arrows step
// the fields up to the bound they meet.
#include "dialogs/commands/GruppiIrregolari.h"

#include "model/structure/preferences/IrregPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/DialogUpDown.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace {

using DInGruppiIrregolariTest = DGruppiIrregolari;

// The tests that set a starting ratio write it into the document's record first and then build the
// dialog, because the fields take their numbers from the record on opening.
class GruppiIrregolariTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        // The port gets its drawing context before AllPreferences is handed that port.
        port.SetHDC(&surface.dc);
        score = std::make_unique<ScoreBuilder>();
        score->Pages({1}).AllPreferences(&port);
        document = score->GetDocument();
    }
    void TearDown() override {
        score.reset();
        ScoreFixture::TearDown();
    }
    IrregPref* Record() { return DocumentPreferencesRel::Get<IrregPref>(document); }
    // Replaces the whole content by selecting it and inserting over it, so an empty text leaves
    // the field empty. A failed ASSERT returns from this helper only; the calling test runs on.
    static void Type(ui::Dialog& dialog, int field, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(dialog.Item(field).Widget());
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        edit->insert(QString::fromUtf8(text));
    }
    // The cast is unchecked, so the id must be that of an up-down control such as kFirstSpin, not
    // that of the number field beside it.
    static ui::DialogUpDown* Arrows(ui::Dialog& dialog, int spin) {
        return static_cast<ui::DialogUpDown*>(dialog.Item(spin).Widget());
    }

    // Declared before the port, which holds a pointer to its dc: members are destroyed in reverse
    // order, so the surface outlives the port.
    Surface surface{200, 200};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::unique_ptr<ScoreBuilder> score;
    Document* document = nullptr;
};

} // namespace

TEST_F(GruppiIrregolariTest, OpensAtTheDocumentsLastRatioWithinTheFieldsBounds) {
    // The last row starts from a record outside the bounds: 500 opens as 99 and 0 opens as 1.
    const struct {
        int16_t notes, time;
        const char *first, *second;
    } cases[] = {{5, 4, "5", "4"}, {3, 2, "3", "2"}, {1, 1, "1", "1"}, {500, 0, "99", "1"}};
    for (const auto& c : cases) {
        Record()->SetRatioNotes(c.notes);
        Record()->SetRatioTime(c.time);
        GruppiIrregolari dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.windowTitle(), "Tuplets");
        EXPECT_EQ(dialog.ItemText(DInGruppiIrregolariTest::kFirstField), c.first) << c.notes;
        EXPECT_EQ(dialog.ItemText(DInGruppiIrregolariTest::kSecondField), c.second) << c.time;
        // The numbers the dialog returns must match its fields, so the corrected 99 and 1 are also
        // what a reader of the dialog receives.
        EXPECT_EQ(dialog.GetFirstNumber(), dialog.ItemInt(DInGruppiIrregolariTest::kFirstField));
        EXPECT_EQ(dialog.GetSecondNumber(), dialog.ItemInt(DInGruppiIrregolariTest::kSecondField));
        // Fitting the record's numbers to the bounds on opening is silent; a beep answers only a
        // correction made later in the field.
        EXPECT_EQ(dialog.BeepCount(), 0);
    }
}

TEST_F(GruppiIrregolariTest, TypedNumbersKeepWithinOneAndNinetyNineWithABeep) {
    GruppiIrregolari dialog(document);
    dialog.CreateModeless();
    // The rows share one dialog and run in order. Emptying the first field gives 1 although 7
    // stood there before, so an empty field does not keep its old number. Typing 0 or 150 rewrites
    // the field itself to 1 or 99 and beeps once, while 99 is still within bounds and stays
    // silent.
    const struct {
        int field;
        const char* typed;
        const char* shown;
        int32_t value;
        int beeps;
    } cases[] = {
        {DInGruppiIrregolariTest::kFirstField, "7", "7", 7, 0},
        {DInGruppiIrregolariTest::kSecondField, "4", "4", 4, 0},
        {DInGruppiIrregolariTest::kFirstField, "", "", 1, 0}, // left for the confirmation to refuse
        {DInGruppiIrregolariTest::kSecondField, "0", "1", 1, 1},
        {DInGruppiIrregolariTest::kFirstField, "150", "99", 99, 1},
        {DInGruppiIrregolariTest::kSecondField, "99", "99", 99, 0},
    };
    for (const auto& c : cases) {
        // The count runs on through the dialog's life, so each row compares only what it added.
        const int beeps = dialog.BeepCount();
        Type(dialog, c.field, c.typed);
        EXPECT_EQ(dialog.ItemText(c.field), c.shown) << c.typed;
        EXPECT_EQ(c.field == DInGruppiIrregolariTest::kFirstField ? dialog.GetFirstNumber()
                                                                  : dialog.GetSecondNumber(),
                  c.value)
            << c.typed;
        EXPECT_EQ(dialog.BeepCount() - beeps, c.beeps) << c.typed;
    }
}

TEST_F(GruppiIrregolariTest, TheArrowsStepTheFieldsAndMeetTheBoundsCorrection) {
    // Starting at 98 puts the first click exactly on the bound, 99, and the second one past it.
    Record()->SetRatioNotes(98);
    Record()->SetRatioTime(2);
    GruppiIrregolari dialog(document);
    dialog.CreateModeless();
    Arrows(dialog, DInGruppiIrregolariTest::kFirstSpin)->UpArrow()->click();
    EXPECT_EQ(dialog.GetFirstNumber(), 99);
    EXPECT_EQ(dialog.BeepCount(), 0);
    // The arrows reach 100, which the field takes back to 99 with a beep.
    Arrows(dialog, DInGruppiIrregolariTest::kFirstSpin)->UpArrow()->click();
    EXPECT_EQ(dialog.ItemText(DInGruppiIrregolariTest::kFirstField), "99");
    EXPECT_EQ(dialog.GetFirstNumber(), 99);
    EXPECT_EQ(dialog.BeepCount(), 1);
    // The field opened at 2, so the first click gives 1 and the second must leave it there.
    Arrows(dialog, DInGruppiIrregolariTest::kSecondSpin)->DownArrow()->click();
    Arrows(dialog, DInGruppiIrregolariTest::kSecondSpin)->DownArrow()->click();
    EXPECT_EQ(dialog.GetSecondNumber(), 1); // never below 1
    // Saving a picture does not create its folder, so the folder has to exist first.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(dialog.grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/tuplets-dialog.png"));
}
