// The measure commands with a dialog, run as the menu runs them: the dialog
// is driven through its controls while it runs modally, the result is read
// from the document, Cancel changes nothing and one Undo takes the whole
// command back. Each dialog is kept as a picture in the artifacts.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/MultiMeasureRestScope.h"
#include "app/ToolbarCommands.h"
#include "dialogs/commands/AlterazioniInChiave.h"
#include "dialogs/commands/BarraBattute.h"
#include "dialogs/commands/DTempoMetronomo.h"
#include "dialogs/commands/TempoBattuta.h"
#include "dialogs/commands/Trasponi.h"
#include "edit/EditRange.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/TempoCarryOver.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Time.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "platform/ui/DialogUpDown.h"
#include "platform/ui/ResourceImages.h"
#include "resources/CommandIds.h"
#include "resources/PictureIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// Goes in the same argument as ClafKinds::kTreble, and only for staff index 2, the piano's lower
// staff.
constexpr uint8_t kMeasureDialogCommandsTestBassClef = 2;

// A started shell with a score of one page, two systems of three measures
// (numbered 1 to 6) on the violin and piano staves, open in a score window.
class MeasureDialogCommandsTest : public ShellFixture {
protected:
    // The base SetUp has to run first, since it provides the app that opens the file below. A
    // failed ASSERT here makes GoogleTest skip the test body, so the tests can use document, view
    // and score without checking them again.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Each system starts with its clefs: treble on the violin and the piano's
        // upper staff, bass on its lower staff.
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("six.zun"), 1, 2, 3, [](ScoreBuilder& built, GraphicPort* port) {
                // Only the first measure of each system gets clefs, so measures 1 and 4 carry an
                // extra symbol on each staff that the other measures lack.
                for (int system : {0, 1})
                    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                        built.Clef(port, built.MeasuresOf(system).front(), staff,
                                   staff == 2 ? kMeasureDialogCommandsTestBassClef : ClafKinds::kTreble);
            }));
        // A null result stays null through static_cast, so the check on the next line still
        // catches a file that did not open.
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("six.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        // The qualified call gives the score itself, the root that the measure, key and preference
        // lookups start from. It is a different object from document, which belongs to the
        // application's window side.
        score = view->WindowZuna::GetDocument();
        // The page as the window first shows it: drawing files its objects.
        BorrowedDeviceContext bracket(*view);
        // The redraw runs while the bracket is in scope. The bracket is a local, so it lasts until
        // SetUp returns and is gone before a test body starts.
        view->Redraw();
    }

    // Collected anew on each call. The tests call it again after a command instead of relying on a
    // list made before it.
    std::vector<Measure*> Measures() { return DocumentMeasures(score); }
    // Takes the measure's number, which starts at 1, not its index: Numbered(4) is Measures()[3].
    // The tests ask for 1 to 6 only and use the result without a null check.
    Measure* Numbered(int number) { return FindMeasureByNumber(score, int16_t(number)); }

    // The key in force at the measure on every document staff, as "key/mode".
    std::vector<std::string> KeysAt(int number) {
        // One entry per document staff, in the document's order, so this score gives three. The
        // first part is signed, with flats negative and sharps positive: three flats in minor read
        // "-3/1", and two sharps start with "2/".
        std::vector<std::string> keys;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(score)) {
            std::string name;
            int8_t key = 0;
            uint8_t mode = 0;
            // Fills name, key and mode by reference; the name is not used. std::to_string then
            // takes the two small integers as numbers, where streaming them would print
            // characters.
            FindKeySignatureInForce(name, Numbered(number), staff, key, mode);
            keys.push_back(std::to_string(key) + "/" + std::to_string(mode));
        }
        return keys;
    }
    // The glyph names of the measure's time signatures, one per staff that has one.
    std::vector<std::string> MetersAt(int number) {
        // Unlike KeysAt, this sees only signatures placed in the measure itself. A measure that
        // merely continues an earlier meter gives an empty list.
        std::vector<std::string> names;
        // A cell holds staff symbols of several kinds, such as the clefs from SetUp, so the
        // dynamic_cast picks out the time signatures and passes over the rest.
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(Numbered(number)))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* meter = dynamic_cast<TimeSignature*>(symbol))
                    names.push_back(std::string(meter->GetGlyph()->GetName()));
        return names;
    }
    // Looked up at each call, so a value read after Undo comes from the record the document has at
    // that moment.
    MeasurePreferences* Record() { return DocumentPreferencesRel::Get<MeasurePreferences>(score); }

    // Runs a command whose dialog of class D the action drives while it runs.
    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        // done is set only when RunCommand returns, which happens after the dialog has closed.
        // Each action therefore ends by clicking OK or Cancel. Cancel counts as handled too: the
        // cancelled runs in these tests also need done to be true. A failing ASSERT leaves only
        // this helper, and the calling test carries on.
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<D>([&] { done = RunCommand(command); }, action));
        ASSERT_TRUE(done);
    }

    // Holds six.zun for the length of one test; QTemporaryDir removes the folder when the fixture
    // is destroyed.
    QTemporaryDir folder;
    // These three pointers are filled in by SetUp and are not deleted by the fixture.
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

TEST_F(MeasureDialogCommandsTest, BarLinesUnchangedSetSingleRightLinesAndTheConnectedFormat) {
    // Every measure starts with values other than the dialog's defaults, so each 0 found
    // afterwards must have been written by the command, and each 2 left on a right bar line shows
    // a measure it did not touch.
    for (Measure* measure : Measures()) {
        measure->SetRightBarline(Measure::Barline(2));
        measure->SetLeftBarConnection(2);
        measure->SetRightBarConnection(1);
    }
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Barres de mesure");
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kFromField), "1");
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "1");
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kKindButtons[0]).GetState());
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kFormatButtons[0]).GetState());
        EXPECT_TRUE(dialog.IsItemChecked(DBarraBattuta::kRight));
        // A cast to a reference throws std::bad_cast on a mismatch, so this line also checks that
        // the command opened a BarraBattute and not just some DBarraBattuta.
        auto& facade = dynamic_cast<BarraBattute&>(dialog);
        EXPECT_EQ(facade.GetKind(), 0);
        EXPECT_EQ(facade.GetFormat(), 0);
        EXPECT_EQ(facade.GetSide(), DBarraBattuta::kSideRight);
        ClickItem(dialog, ui::kIdOk);
    });
    const std::vector<Measure*> measures = Measures();
    ASSERT_EQ(measures.size(), 6u);
    // The dialog opened on measures 1 to 1, so kind 0 reaches the first measure alone and the
    // other five keep the 2 set above.
    EXPECT_EQ(measures[0]->GetRightBarline(), 0);
    for (size_t i = 1; i < measures.size(); ++i)
        EXPECT_EQ(measures[i]->GetRightBarline(), 2) << i;
    // The format does not follow the range. Although only measure 1 was named, the connections of
    // all six measures go from 2 and 1 to 0.
    for (Measure* measure : measures) {
        EXPECT_EQ(measure->GetLeftBarConnection(), 0);
        EXPECT_EQ(measure->GetRightBarConnection(), 0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MeasureDialogCommandsTest, BarLinesOnTheLeftOfABackwardRangeAreOneUndoableStep) {
    // The whole saved document is compared, not single fields, so a change left behind anywhere in
    // the file makes the Undo check at the end fail.
    const std::vector<uint8_t> before = SavedBytes();
    std::vector<uint8_t> rights;
    for (Measure* measure : Measures())
        rights.push_back(measure->GetRightBarline());
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        // The larger number goes in the first field on purpose. The command has to treat 5 to 2 as
        // measures 2 to 5, and the fields must accept the order without correcting it.
        dialog.SetItemText(MeasureRangeFields::kFromField, "5");
        dialog.SetItemText(MeasureRangeFields::kToField, "2");
        ClickItem(dialog, DBarraBattuta::kLeft);
        ClickItem(dialog, DBarraBattuta::kKindButtons[1]);   // repeat end
        ClickItem(dialog, DBarraBattuta::kFormatButtons[2]); // only between the staves
        // The kind buttons act as a group: pressing button 1 releases button 0, which was down
        // when the dialog opened.
        EXPECT_FALSE(dialog.Item(DBarraBattuta::kKindButtons[0]).GetState());
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kKindButtons[1]).GetState());
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kFormatButtons[2]).GetState());
        auto& facade = dynamic_cast<BarraBattute&>(dialog);
        EXPECT_EQ(facade.GetSide(), DBarraBattuta::kSideLeft);
        EXPECT_EQ(facade.GetKind(), 1);
        EXPECT_EQ(facade.GetFormat(), 2);
        ClickItem(dialog, ui::kIdOk);
    });
    const std::vector<Measure*> measures = Measures();
    for (size_t i = 0; i < measures.size(); ++i) {
        const int number = measures[i]->GetNumber();
        // The bar line kind is checked inside the range only, while the connections after it are
        // checked on all six measures, since the format applies to the whole score.
        if (number >= 2 && number <= 5) {
            EXPECT_EQ(measures[i]->GetLeftBarline(), 1) << number;
        }
        EXPECT_EQ(measures[i]->GetLeftBarConnection(), 2) << number;
        EXPECT_EQ(measures[i]->GetRightBarConnection(), 2) << number;
    }
    // Despite the getter's name, what is kept here is the side, not the format 2 chosen above. The
    // reopened dialog below starts from the same side.
    EXPECT_EQ(Record()->GetBarlineFormat(), DBarraBattuta::kSideLeft);

    // Reopened, the dialog shows the side kept; cancelled, it changes nothing.
    const std::vector<uint8_t> after = SavedBytes();
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        EXPECT_TRUE(dialog.IsItemChecked(DBarraBattuta::kLeft));
        ClickItem(dialog, DBarraBattuta::kRight);
        ClickItem(dialog, DBarraBattuta::kKindButtons[2]);
        ClickItem(dialog, ui::kIdCancel);
    });
    // The bytes include the kept preferences, so this also shows that the side clicked before
    // Cancel was not stored.
    EXPECT_EQ(SavedBytes(), after);

    // One Undo must reach the state before the first command. If the cancelled dialog had added a
    // step of its own, this Undo would take back that step and the bytes would still differ.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(MeasureDialogCommandsTest, MeasureFieldsKeepTheDocumentsNumbersWithABeep) {
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        // The cases run in order on one field. A number past either end is brought to the nearest
        // measure with one beep: "99" becomes "6" and "0" becomes "1". An empty field is left
        // empty without a beep, so a user can clear it before typing.
        const struct {
            const char* typed;
            const char* shown;
            int beeps;
        } cases[] = {{"4", "4", 0}, {"99", "6", 1}, {"", "", 0}, {"0", "1", 1}, {"6", "6", 0}};
        for (const auto& c : cases) {
            // The count keeps growing while the dialog is open, so each case looks at the
            // difference from its own start.
            const int beeps = dialog.BeepCount();
            dialog.SetItemText(MeasureRangeFields::kToField, c.typed);
            EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), c.shown) << c.typed;
            EXPECT_EQ(dialog.BeepCount() - beeps, c.beeps) << c.typed;
        }
        // The last case leaves 6 in the field. That is the value reported here and the starting
        // point for the arrows: up stays at 6, down gives 5.
        EXPECT_EQ(dynamic_cast<BarraBattute&>(dialog).GetToMeasure(), 6);
        // The arrows stop at the last measure.
        auto* arrows = static_cast<ui::DialogUpDown*>(dialog.Item(MeasureRangeFields::kToSpin).Widget());
        arrows->UpArrow()->click();
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "6");
        arrows->DownArrow()->click();
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "5");
        ClickItem(dialog, ui::kIdCancel);
    });
}

TEST_F(MeasureDialogCommandsTest, AKeyForABackwardRangeOnAllStavesIsOneUndoableStep) {
    const std::vector<uint8_t> before = SavedBytes();
    // One entry for each of the three staves. "0/0" is no sharps or flats in major; the second
    // part becomes 1 for minor.
    const std::vector<std::string> none(3, "0/0"), threeFlatsMinor(3, "-3/1");
    ASSERT_EQ(KeysAt(3), none);
    RunWithDialog<DAlterazioniChiave>(kCmdKeySignature, [](DAlterazioniChiave& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Armure");
        // With no measures selected, a key is set for the whole score.
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kFromField), "1");
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "6");
        EXPECT_TRUE(dialog.IsItemChecked(DAlterazioniChiave::kAllStaves));
        // Typed backwards again: 4 to 2 must act on measures 2, 3 and 4.
        dialog.SetItemText(MeasureRangeFields::kFromField, "4");
        dialog.SetItemText(MeasureRangeFields::kToField, "2");
        // Each click down adds one flat, so three clicks go from 0 to -3. The name field shows the
        // major key and its relative minor together, because the mode is a separate choice.
        auto* arrows = static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget());
        for (int step = 0; step < 3; ++step)
            arrows->DownArrow()->click();
        EXPECT_EQ(dialog.ItemText(DAlterazioniChiave::kNames), "Mib maj./Ut min.");
        // Changes the mode alone; the three flats stay, which gives -3/1 and not the minor key on
        // the same tonic.
        ClickItem(dialog, DAlterazioniChiave::kMinor);
        ClickItem(dialog, DAlterazioniChiave::kDown);
        // One click leaves this box clear, as the kept value 0 and the unchecked box in the
        // reopened dialog confirm.
        ClickItem(dialog, DAlterazioniChiave::kTranspose);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(KeysAt(1), none);
    // A key holds until the next one, so flats set at measure 2 would run on to measure 6 if the
    // command did not also bring back the earlier key at measure 5. The checks on measures 1 and 5
    // cover both edges of the range.
    for (int number = 2; number <= 4; ++number)
        EXPECT_EQ(KeysAt(number), threeFlatsMinor) << number;
    EXPECT_EQ(KeysAt(5), none); // the key after the range stays
    EXPECT_EQ(Record()->GetKeyMode(), DAlterazioniChiave::kModeMinor);
    EXPECT_EQ(Record()->GetKeyDirection(), DAlterazioniChiave::kDirectionDown);
    EXPECT_EQ(Record()->GetKeyTranspose(), 0);
    EXPECT_EQ(Record()->GetKeyStaves(), DAlterazioniChiave::kStavesAll);

    // Reopened, the choices are the ones kept, at no sharps or flats; cancelled, nothing changes.
    const std::vector<uint8_t> after = SavedBytes();
    RunWithDialog<DAlterazioniChiave>(kCmdKeySignature, [](DAlterazioniChiave& dialog) {
        EXPECT_TRUE(dialog.IsItemChecked(DAlterazioniChiave::kMinor));
        EXPECT_TRUE(dialog.IsItemChecked(DAlterazioniChiave::kDown));
        EXPECT_FALSE(dialog.IsItemChecked(DAlterazioniChiave::kTranspose));
        // The number of sharps or flats is not among the kept choices. The mode, direction and
        // transposition come back, but the key starts at 0 again.
        EXPECT_EQ(dynamic_cast<AlterazioniInChiave&>(dialog).GetKey(), 0);
        ClickItem(dialog, DAlterazioniChiave::kMajor);
        ClickItem(dialog, DAlterazioniChiave::kSelectedStaves);
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), after);

    // One Undo takes back the keys and the kept choices.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    // Checked by itself as well as through the bytes, so a failure tells that the kept mode was
    // the part not taken back.
    EXPECT_EQ(Record()->GetKeyMode(), DAlterazioniChiave::kModeMajor);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MeasureDialogCommandsTest, AnIrregularMeterWithItsTermsIsOneUndoableStep) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DTempoBattuta>(kCmdTimeSignature, [](DTempoBattuta& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Indication de mesure");
        dialog.SetItemText(MeasureRangeFields::kFromField, "2");
        dialog.SetItemText(MeasureRangeFields::kToField, "3");
        // The terms are added to get the beats: 3+2 over 8 is stored as 5 beats of unit 8, while
        // the signature's glyph keeps the grouping.
        dialog.SetItemText(DTempoBattuta::kIrregularNumeratorField, "3+2");
        dialog.SetItemText(DTempoBattuta::kIrregularDenominatorField, "6");
        // Six is no note value: OK beeps and the dialog stays.
        const int beeps = dialog.BeepCount();
        // The refused OK leaves the same dialog running, so the correction and the second OK
        // belong to one command and make one undo step.
        ClickItem(dialog, ui::kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.BeepCount(), beeps + 1);
        dialog.SetItemText(DTempoBattuta::kIrregularDenominatorField, "8");
        ClickItem(dialog, ui::kIdOk);
    });
    // Style 2 is also what a plain 3/4 gets in the next test; common time has style 0.
    for (int number = 2; number <= 3; ++number) {
        EXPECT_EQ(Numbered(number)->GetBeats(), 5) << number;
        EXPECT_EQ(Numbered(number)->GetBeatUnit(), 8) << number;
        EXPECT_EQ(Numbered(number)->GetMeterStyle(), 2) << number;
    }
    // Measure 2 is where the new meter begins, so it must carry a signature on each of the three
    // staves. The size is asserted first, since the loop below would pass without checking
    // anything on an empty list.
    const std::vector<std::string> meters = MetersAt(2);
    ASSERT_EQ(meters.size(), 3u);
    for (const std::string& name : meters)
        EXPECT_NE(name.find("+ 3 su 2"), std::string::npos) << name;
    // Measure 1 lies before the range and was not changed, so it serves as the reference for the
    // meter that must resume at measure 4.
    EXPECT_EQ(Numbered(4)->GetBeats(), Numbered(1)->GetBeats()); // the meter after the range stays
    EXPECT_EQ(Numbered(4)->GetBeatUnit(), Numbered(1)->GetBeatUnit());

    // Cancelled after choosing a picture, nothing changes.
    const std::vector<uint8_t> after = SavedBytes();
    RunWithDialog<DTempoBattuta>(kCmdTimeSignature, [](DTempoBattuta& dialog) {
        // The dialog opens on the regular meters even though an irregular one was just confirmed:
        // that choice is not carried over.
        EXPECT_TRUE(dialog.IsItemChecked(DTempoBattuta::kRegular));
        ClickItem(dialog, DTempoBattuta::kMeterButtons[3]);
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), after);

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(MeasureDialogCommandsTest, APictureMeterAndCommonTimeUnchanged) {
    RunWithDialog<DTempoBattuta>(kCmdTimeSignature, [](DTempoBattuta& dialog) {
        // Only the last measure is typed; the first stays at the 1 the dialog opens with, so the
        // range is the whole score.
        dialog.SetItemText(MeasureRangeFields::kToField, "6");
        ClickItem(dialog, DTempoBattuta::kMeterButtons[3]); // 3/4
        ClickItem(dialog, ui::kIdOk);
    });
    for (Measure* measure : Measures()) {
        EXPECT_EQ(measure->GetBeats(), 3);
        EXPECT_EQ(measure->GetBeatUnit(), 4);
        EXPECT_EQ(measure->GetMeterStyle(), 2);
    }
    // Confirmed as it opens: common time where the 3/4 held, the whole score.
    RunWithDialog<DTempoBattuta>(kCmdTimeSignature,
                                 [](DTempoBattuta& dialog) { ClickItem(dialog, ui::kIdOk); });
    // The 3/4 now runs from measure 1 to the end with no change after it, so the untouched dialog
    // covers all six measures. Its default is common time, which has the same beats and unit as a
    // figured 4/4 and differs from it by style 0.
    for (Measure* measure : Measures()) {
        EXPECT_EQ(measure->GetBeats(), 4);
        EXPECT_EQ(measure->GetBeatUnit(), 4);
        EXPECT_EQ(measure->GetMeterStyle(), 0);
    }
}

// A meter of the same beats drawn another way (common time over a figured
// 4/4) changes only the measures' style: one Undo gives it back too.
TEST_F(MeasureDialogCommandsTest, AnotherLookOfTheSameMeterIsUndoneByOneUndo) {
    // The score starts in common time, so the order matters: each look must differ from the one
    // before it, or the command would change nothing and the check that the bytes differ would
    // fail.
    const struct {
        int button;
        uint8_t style;
    } looks[] = {{2, 2}, {0, 0}}; // figured 4/4, then common time
    for (const auto& look : looks) {
        const std::vector<uint8_t> before = SavedBytes();
        RunWithDialog<DTempoBattuta>(kCmdTimeSignature, [&](DTempoBattuta& dialog) {
            ClickItem(dialog, DTempoBattuta::kMeterButtons[look.button]);
            ClickItem(dialog, ui::kIdOk);
        });
        // The style is the only thing that tells the two looks apart here, because beats and unit
        // are 4 and 4 in both.
        ASSERT_EQ(Numbered(1)->GetMeterStyle(), look.style) << look.button;
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_NE(after, before) << look.button;
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        // Comparing inside EXPECT_TRUE makes a failure print the button number, not two long lists
        // of bytes.
        EXPECT_TRUE(SavedBytes() == before) << look.button;
        // Redo is more than a check of its own: it leaves the figured 4/4 in place, which the
        // second pass needs to start from.
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after) << look.button;
    }
}

TEST_F(MeasureDialogCommandsTest, EachCommandWorksBetweenTheExpansionAndTheRebuildingOfMultiMeasureRests) {
    std::vector<std::string> calls;
    // Builds a callback that notes its own label. The label is captured by value because the inner
    // function outlives this call, while calls is captured by reference so that both callbacks
    // write to the same list.
    auto record = [this, &calls](const char* what) {
        return [this, &calls, what](GraphicPort* port, WindowSheet* sheet, Document* document) {
            // Both callbacks must receive the port, sheet and score of the window in which the
            // command runs.
            EXPECT_EQ(port, view->GetPort());
            EXPECT_EQ(sheet, view->GetSheet());
            EXPECT_EQ(document, score);
            calls.push_back(what);
        };
    };
    MultiMeasureRestScope::Install(record("expand"), record("restore"));
    RunWithDialog<DBarraBattuta>(kCmdBarLines,
                                 [](DBarraBattuta& dialog) { ClickItem(dialog, ui::kIdCancel); });
    EXPECT_TRUE(calls.empty()); // a cancelled dialog changes nothing
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) { ClickItem(dialog, ui::kIdOk); });
    RunWithDialog<DAlterazioniChiave>(kCmdKeySignature,
                                      [](DAlterazioniChiave& dialog) { ClickItem(dialog, ui::kIdOk); });
    RunWithDialog<DTempoBattuta>(kCmdTimeSignature,
                                 [](DTempoBattuta& dialog) { ClickItem(dialog, ui::kIdOk); });
    // The installed callbacks refer to the local list, so they are removed before the test
    // returns; a later command would otherwise write to a list that no longer exists.
    MultiMeasureRestScope::Install({}, {});
    // Three confirmed commands give three closed pairs. The alternating order shows that each
    // command restores before the next one expands.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"expand", "restore", "expand", "restore", "expand", "restore"}));
}

// A key, a meter and a tempo hold from where they are set to their next
// change. With nothing marked, the dialog that sets one opens from the first
// measure up to the measure before its next change (here at measure 4), so
// that the new value neither gives way to the old one at measure 2 nor wipes
// out the change; a dialog that sets nothing held opens on the first measure.
TEST_F(MeasureDialogCommandsTest, WithNothingMarkedAHeldValueIsSetUpToItsNextChange) {
    auto range = [](ui::Dialog& dialog, const char* from, const char* to) {
        dialog.SetItemText(MeasureRangeFields::kFromField, from);
        dialog.SetItemText(MeasureRangeFields::kToField, to);
    };
    // Has to be called before range or any other typing, since it reads what the dialog chose by
    // itself. The window title in the message tells which of the dialogs failed.
    auto opensOn = [](ui::Dialog& dialog, const char* from, const char* to) {
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kFromField), from)
            << dialog.windowTitle().toStdString();
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), to) << dialog.windowTitle().toStdString();
    };
    // Counts from the key the dialog opens with, which is no sharps or flats, so the count is also
    // the resulting key: two clicks give D major.
    auto sharps = [](DAlterazioniChiave& dialog, int count) {
        auto* arrows = static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget());
        for (int i = 0; i < count; ++i)
            arrows->UpArrow()->click();
    };
    // D major, 3/4 and a quarter at 80 from measure 4 on.
    RunWithDialog<DAlterazioniChiave>(kCmdKeySignature, [&](DAlterazioniChiave& dialog) {
        range(dialog, "4", "6");
        sharps(dialog, 2);
        ClickItem(dialog, ui::kIdOk);
    });
    RunWithDialog<DTempoBattuta>(kCmdTimeSignature, [&](DTempoBattuta& dialog) {
        range(dialog, "4", "6");
        ClickItem(dialog, DTempoBattuta::kMeterButtons[3]); // 3/4
        ClickItem(dialog, ui::kIdOk);
    });
    RunWithDialog<DTempoMetronomo>(kCmdTempo, [&](DTempoMetronomo& dialog) {
        range(dialog, "4", "6");
        dialog.SetItemText(DTempoMetronomo::kMetronomeField, "80");
        ClickItem(dialog, ui::kIdOk);
    });
    // The first two characters hold the count and the slash but not the mode. "2/" cannot be
    // mistaken for two flats, which would start with "-2".
    ASSERT_EQ(KeysAt(4).front().substr(0, 2), "2/");
    ASSERT_EQ(Numbered(4)->GetBeats(), 3);
    ASSERT_NE(FindMeasureTime(Numbered(4)), nullptr);

    // Nothing marked: G major, 2/4 and a quarter at 120 over measures 1 to 3.
    RunWithDialog<DAlterazioniChiave>(kCmdKeySignature, [&](DAlterazioniChiave& dialog) {
        // Measure 4 holds the next key change, so the range ends one before it. The meter and the
        // tempo below must find the same end from their own changes.
        opensOn(dialog, "1", "3");
        sharps(dialog, 1);
        ClickItem(dialog, ui::kIdOk);
    });
    RunWithDialog<DTempoBattuta>(kCmdTimeSignature, [&](DTempoBattuta& dialog) {
        opensOn(dialog, "1", "3");
        ClickItem(dialog, DTempoBattuta::kMeterButtons[4]); // 2/4
        ClickItem(dialog, ui::kIdOk);
    });
    RunWithDialog<DTempoMetronomo>(kCmdTempo, [&](DTempoMetronomo& dialog) {
        opensOn(dialog, "1", "3");
        // The last beat depends on the meter, so the 2/4 has to be set before the tempo dialog
        // opens: measure 3 now ends on beat 2.
        EXPECT_EQ(dialog.ItemText(DTempoMetronomo::kToBeatField), "2") << "the last beat of measure 3";
        dialog.SetItemText(DTempoMetronomo::kMetronomeField, "120");
        ClickItem(dialog, ui::kIdOk);
    });
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [&](DBarraBattuta& dialog) {
        opensOn(dialog, "1", "1");
        ClickItem(dialog, ui::kIdCancel);
    });
    // Measures 1 to 3 must have one sharp and two beats, measures 4 to 6 two sharps and three
    // beats. Checking every measure catches both a new value that stops too early and one that
    // runs over the change at 4.
    for (int number = 1; number <= 6; ++number) {
        SCOPED_TRACE(number);
        const bool changed = number >= 4;
        for (const std::string& key : KeysAt(number))
            EXPECT_EQ(key.substr(0, 2), changed ? "2/" : "1/");
        EXPECT_EQ(Numbered(number)->GetBeats(), changed ? 3 : 2);
    }
    // The tempo is read from the object stored in the measure where it was set, so the two
    // starting measures are enough.
    const Time* first = FindMeasureTime(Numbered(1));
    const Time* later = FindMeasureTime(Numbered(4));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(first->GetTempo(), 120);
    EXPECT_EQ(later->GetTempo(), 80);
}

TEST_F(MeasureDialogCommandsTest, TheDialogsOpenAtTheMarkedMeasures) {
    // The page holds all six measures. Without a mark the bar line dialog opens on 1 to 1, so
    // finding 1 to 6 here shows that the mark decides the range.
    MarkWholePage(*view);
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kFromField), "1");
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "6");
        ClickItem(dialog, ui::kIdCancel);
    });
}

TEST_F(MeasureDialogCommandsTest, AUserButtonOpensTheSameDialogs) {
    // Searches backwards from a command to the toolbar code that stands for it, and gives 0 if no
    // score action matches. The final return is cast because a lambda's returns must all have one
    // type, here int16_t.
    auto codeOf = [](int command) {
        for (int16_t code = kUserActionScoreFirst; code <= kUserActionScoreLast; ++code)
            if (ToolbarCommands::CommandOfCode(code) == command) return code;
        return int16_t(0);
    };
    const std::vector<uint8_t> before = SavedBytes();
    // The same button is used for all three runs. Only the code stored for it changes, so each run
    // must read the preference afresh.
    SetPrefUserToolbarCode(1, codeOf(kCmdBarLines));
    RunWithDialog<DBarraBattuta>(kCmdUserButtonFirst,
                                 [](DBarraBattuta& dialog) { ClickItem(dialog, ui::kIdCancel); });
    SetPrefUserToolbarCode(1, codeOf(kCmdKeySignature));
    RunWithDialog<DAlterazioniChiave>(kCmdUserButtonFirst,
                                      [](DAlterazioniChiave& dialog) { ClickItem(dialog, ui::kIdCancel); });
    SetPrefUserToolbarCode(1, codeOf(kCmdTimeSignature));
    RunWithDialog<DTempoBattuta>(kCmdUserButtonFirst,
                                 [](DTempoBattuta& dialog) { ClickItem(dialog, ui::kIdCancel); });
    EXPECT_EQ(SavedBytes(), before);
}

// The transposition button sets the edit range to the whole current page
// before its dialog opens; the menu item leaves the range as it was.
TEST_F(MeasureDialogCommandsTest, TheTranspositionButtonWorksOnTheWholePage) {
    // The code is an offset into the note actions. The ASSERT below stops the test if that place
    // no longer belongs to the transposition command.
    SetPrefUserToolbarCode(1, kUserActionNotesFirst + 25);
    ASSERT_EQ(ToolbarCommands::CommandOfCode(GetPrefUserToolbarCode(1)), kCmdTransposition);
    std::vector<System*> systems;
    for (System* system : Children<PageSystemRel>(view->GetPage()))
        systems.push_back(system);
    // Guards front() and back() below, which are undefined on an empty list.
    ASSERT_FALSE(systems.empty());
    // Clears what an earlier edit may have left, so a null system in the menu run means that the
    // menu set nothing. The menu run comes first because the button run fills the range.
    EditRange::Reset();
    RunWithDialog<DTrasponi>(kCmdTransposition, [](DTrasponi& dialog) {
        EXPECT_EQ(EditRange::From().GetSystem(), nullptr);
        ClickItem(dialog, ui::kIdCancel);
    });
    RunWithDialog<DTrasponi>(kCmdUserButtonFirst, [&](DTrasponi& dialog) {
        // Read while the dialog is open, which shows that the range was set before it appeared.
        // This page has two systems, so the range must go from the first to the second.
        EXPECT_EQ(EditRange::From().GetSystem(), systems.front());
        EXPECT_EQ(EditRange::To().GetSystem(), systems.back());
        EXPECT_EQ(EditRange::Window(), static_cast<WindowZuna*>(view));
        ClickItem(dialog, ui::kIdCancel);
    });
}

TEST_F(MeasureDialogCommandsTest, TheDialogsAreKeptAsPictures) {
    // Built directly on the score and view and shown modeless, so that the test keeps control and
    // can take the picture without a driven command. None of the three dialogs is confirmed.
    BarraBattute barlines(score, view);
    barlines.CreateModeless();
    KeepDialogPicture(barlines, "dialog-bar-lines");
    AlterazioniInChiave key(score, view);
    key.CreateModeless();
    // Three flats, so that the picture shows a key and not an empty staff.
    for (int step = 0; step < 3; ++step)
        static_cast<ui::DialogUpDown*>(key.Item(DAlterazioniChiave::kKeyArrows).Widget())
            ->DownArrow()
            ->click();
    KeepDialogPicture(key, "dialog-key-signature");
    TempoBattuta meter(score, view);
    meter.CreateModeless();
    ClickItem(meter, DTempoBattuta::kMeterButtons[8]);
    KeepDialogPicture(meter, "dialog-time-signature");

    // Every picture of the three dialogs on one sheet, a row per kind: the
    // bar-line kinds and formats, the meters, released then pressed, and the keys.
    const std::vector<std::vector<int>> rows = {
        {210, 212, 214, 216, 218, 220, 156, 154, 158},
        {211, 213, 215, 217, 219, 221, 157, 155, 159},
        {175, 177, 179, 181, 183, 185, 187, 189, 191, 193, 195},
        {176, 178, 180, 182, 184, 186, 188, 190, 192, 194, 196},
        {364, 365, 366, 367, 368, 369, 370, 352},
        {371, 358, 359, 360, 361, 362, 363},
    };
    // Side of one square cell in pixels. The longest row has 11 pictures and there are 6 rows, so
    // the sheet is 1650 by 900.
    constexpr int kCell = 150;
    QImage sheet(kCell * 11, kCell * int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, so it is filled before anything is
    // drawn; cells without a picture stay white.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column) {
            // A picture that cannot be loaded is reported by its number and the loop goes on, so
            // one run names every missing one.
            const QImage picture = ui::ResourceImages::Image(rows[row][column]);
            EXPECT_FALSE(picture.isNull()) << rows[row][column];
            // The 4 pixels keep neighbouring pictures apart: column 2 in row 1 is drawn at 304,
            // 154.
            painter.drawImage(QPoint(int(column) * kCell + 4, int(row) * kCell + 4), picture);
        }
    // Ends the painting before the image is saved, so that the file gets the finished sheet.
    painter.end();
    EXPECT_TRUE(sheet.save(QString(ZUNA_TEST_ARTIFACTS) + "/measure-dialog-pictures.png"));
}

} // namespace
