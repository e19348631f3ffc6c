// The note commands with a dialog, run as the menu runs them: each dialog is
// driven through its controls while it runs modally on the marked page of
// the minuet, and the score it leaves is the score that the command's
// operation leaves when called directly with the same choice; Cancel
// changes nothing, and one Undo takes the whole command back byte for byte.
// The show and hide options and the C-clef choice change settings, not the
// score. Each dialog is kept as a picture in the artifacts.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "app/SymbolPalette.h"
#include "app/TaskNote.h"
#include "dialogs/commands/ApplicaArticolazioni.h"
#include "dialogs/commands/CambiaDurata.h"
#include "dialogs/commands/ChiaviDo.h"
#include "dialogs/commands/OpzioniMostraNascondi.h"
#include "dialogs/commands/Spazia.h"
#include "dialogs/commands/TestaNota.h"
#include "dialogs/commands/Trasponi.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include "model/marks/ZunaFont.h"
#include "platform/gdi/Windows1252.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

// Opens the minuet from a temporary file with its whole page marked, ready for a menu command. The
// tests compare scores by their saved bytes, which also catches a change that no accessor used
// here would reveal.
class NoteDialogCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("minuet.zun");
        ASSERT_TRUE(WriteMinuetScore(path));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        // The qualified call takes WindowZuna's version, which gives the score that the preference
        // records and the font calls below work on.
        score = view->WindowZuna::GetDocument();
        // The window's first paint lays the page out anew, as it does before
        // the user can mark anything.
        QCoreApplication::processEvents();
        // Marking comes after the events are processed, since the first paint replaces the layout
        // that a mark would refer to.
        MarkWholePage(*view);
    }
    void TearDown() override {
        // SetUp may have stopped before the view was found, and TearDown runs all the same. The
        // marked area goes before the fixture takes the shell down.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    // The record in which the note dialogs keep their last choices. It is fetched anew at each
    // call instead of being held across commands and undos.
    AuxNotePref* Record() { return DocumentPreferencesRel::Get<AuxNotePref>(score); }

    // Runs the command and lets the action work the dialog of type D that it opens. The inner
    // ASSERT leaves only the lambda, so the caller goes on after a command that failed to run.
    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        EXPECT_TRUE(DriveModalDialog<D>([&] { ASSERT_TRUE(RunCommand(command)); }, action));
    }

    // The command run through its dialog leaves the score that the direct
    // call leaves, from the same marked page; Undo takes it back byte for
    // byte. The direct call runs once and is undone before, so that both
    // runs find the pool laid out alike; the direct call's result stays.
    template <typename D>
    void ExpectLikeTheDirectCall(int command, const std::function<void(D&)>& action,
                                 const std::function<void()>& direct) {
        // The sequence is: direct call and undo, then the dialog with undo, redo and undo, then
        // the direct call again. On return the direct result is in place and the page is marked,
        // so a test can call this several times in a row, each time starting from the score the
        // last call left.
        const std::vector<uint8_t> before = SavedBytes();
        direct();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        ASSERT_EQ(SavedBytes(), before);
        // Undo drops the selection, and without a marked page the command would have no notes to
        // work on.
        MarkWholePage(*view);
        // The baseline is taken again with the page marked, which is the exact state the dialog
        // run starts from and must come back to.
        const std::vector<uint8_t> settled = SavedBytes();
        RunWithDialog<D>(command, action);
        const std::vector<uint8_t> throughDialog = SavedBytes();
        // Guards against a dialog that did nothing: the undo and redo comparisons after it would
        // then hold without meaning anything.
        EXPECT_NE(throughDialog, settled);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), settled);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), throughDialog);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        // The undo dropped the mark once more; the second direct call needs the same selection
        // that the dialog run had.
        MarkWholePage(*view);
        direct();
        EXPECT_EQ(SavedBytes(), throughDialog);
        MarkWholePage(*view);
    }

    // A command whose dialog is cancelled after the action changes nothing.
    template <typename D>
    void ExpectCancelChangesNothing(int command, const std::function<void(D&)>& action) {
        // The action must leave the dialog open, because the click on Cancel follows it here.
        const std::vector<uint8_t> before = SavedBytes();
        RunWithDialog<D>(command, [&](D& dialog) {
            action(dialog);
            ClickItem(dialog, ui::kIdCancel);
        });
        EXPECT_EQ(SavedBytes(), before);
    }

    static bool Pressed(ui::Dialog& dialog, int id) { return dialog.Item(id).GetState(); }
    // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice by the user.
    // The signal is therefore sent by hand, so that handlers listening for a user's choice run as
    // they would for a click.
    static void Choose(ui::Dialog& dialog, int list, int entry) {
        auto* combo = static_cast<QComboBox*>(dialog.Item(list).Widget());
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
    }

    // The directory is removed when the fixture is destroyed, after TearDown, so the file is there
    // for as long as the document is open.
    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

using ButtonsInNoteDialogCommandsTest = DurationButtons;

} // namespace

// Covers the row of value buttons, the dot buttons that release on a second click, and the record
// that brings the last choice back. Button 4 stands for code 8 and button 0 for code 11, so a
// button's index is not its value code.
TEST_F(NoteDialogCommandsTest, ChangeDurationsGivesTheChosenValueAndDotsAsTheOperationDoes) {
    ExpectLikeTheDirectCall<DCambiaDurate>(
        kCmdChangeDurations,
        [](DCambiaDurate& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Changer les durées");
            // A new document keeps a whole note without dots.
            for (int i = 0; i < ButtonsInNoteDialogCommandsTest::kValues; ++i)
                EXPECT_EQ(Pressed(dialog, DCambiaDurate::kValueButtons[size_t(i)]), i == 1) << i;
            for (int id : DCambiaDurate::kDotButtons)
                EXPECT_FALSE(Pressed(dialog, id));
            // A value button acts as a radio button and a dot button as a toggle: the second click
            // keeps the first kind pressed and releases the second kind.
            ClickItem(dialog, DCambiaDurate::kValueButtons[4]); // eighth
            ClickItem(dialog, DCambiaDurate::kValueButtons[4]); // clicked again, still chosen
            ClickItem(dialog, DCambiaDurate::kDotButtons[1]);   // two dots
            ClickItem(dialog, DCambiaDurate::kDotButtons[1]);   // released: no dot
            ClickItem(dialog, DCambiaDurate::kDotButtons[0]);   // one dot
            EXPECT_TRUE(Pressed(dialog, DCambiaDurate::kValueButtons[4]));
            EXPECT_FALSE(Pressed(dialog, DCambiaDurate::kValueButtons[1]));
            EXPECT_TRUE(Pressed(dialog, DCambiaDurate::kDotButtons[0]));
            EXPECT_FALSE(Pressed(dialog, DCambiaDurate::kDotButtons[1]));
            // The value is read through the CambiaDurata side of the same object, reached by a
            // cross cast, which throws std::bad_cast if the dialog does not implement it.
            auto& facade = dynamic_cast<CambiaDurata&>(dialog);
            EXPECT_EQ(facade.GetValueCode(), 8);
            EXPECT_EQ(facade.GetDotCount(), 1);
            KeepDialogPicture(dialog, "dialog-change-durations");
            ClickItem(dialog, ui::kIdOk);
        },
        [] { NoteCommands::ChangeDurations(8, 1); });

    // The choice is kept for the next opening; the double whole note is code 11.
    EXPECT_EQ(Record()->GetNewDuration(), 8);
    EXPECT_EQ(Record()->GetNewDots(), 1);
    // Opened again, the dialog reads the record: code 8 presses button 4 and one dot presses dot
    // button 0. It is cancelled, so the double whole note clicked here is not kept.
    RunWithDialog<DCambiaDurate>(kCmdChangeDurations, [](DCambiaDurate& dialog) {
        EXPECT_TRUE(Pressed(dialog, DCambiaDurate::kValueButtons[4]));
        EXPECT_TRUE(Pressed(dialog, DCambiaDurate::kDotButtons[0]));
        ClickItem(dialog, DCambiaDurate::kValueButtons[0]);
        EXPECT_EQ(dynamic_cast<CambiaDurata&>(dialog).GetValueCode(), 11);
        ClickItem(dialog, ui::kIdCancel);
    });
    ExpectCancelChangesNothing<DCambiaDurate>(kCmdChangeDurations, [](DCambiaDurate& dialog) {
        ClickItem(dialog, DCambiaDurate::kValueButtons[2]);
    });
}

// No value button has code 3 and no dot button stands for nine dots. The dialog falls back to code
// 4, which is button 3, and to no dots, instead of opening with nothing pressed.
TEST_F(NoteDialogCommandsTest, ADurationTheDialogCannotShowOpensAsAPlainQuarter) {
    MemoryManager::Instance()->BeginEdit();
    Record()->SetNewDuration(3);
    Record()->SetNewDots(9);
    MemoryManager::Instance()->EndEdit();
    RunWithDialog<DCambiaDurate>(kCmdChangeDurations, [](DCambiaDurate& dialog) {
        auto& facade = dynamic_cast<CambiaDurata&>(dialog);
        EXPECT_EQ(facade.GetValueCode(), 4);
        EXPECT_EQ(facade.GetDotCount(), 0);
        EXPECT_TRUE(Pressed(dialog, DCambiaDurate::kValueButtons[3]));
    });
}

// Runs a chromatic and then a diatonic transposition, the second starting from the settings that
// the first one kept. Both lists count from 0 while the intervals count from 1, so entry 13 is
// interval 14 and entry 2 is interval 3.
TEST_F(NoteDialogCommandsTest, TranspositionMovesTheNotesByTheOctavesAndIntervalChosen) {
    ExpectLikeTheDirectCall<DTrasponi>(
        kCmdTransposition,
        [](DTrasponi& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Transposition");
            EXPECT_TRUE(dialog.IsItemChecked(DTrasponi::kUp));
            EXPECT_TRUE(dialog.IsItemChecked(DTrasponi::kChromatic));
            EXPECT_EQ(dialog.ItemText(DTrasponi::kOctavesField), "0");
            EXPECT_EQ(dialog.Item(DTrasponi::kChromaticList).Count(), DTrasponi::kChromaticEntries);
            EXPECT_EQ(dialog.Item(DTrasponi::kChromaticList).ItemText(7), "tierce majeure");
            EXPECT_EQ(dialog.Item(DTrasponi::kDiatonicList).ItemText(7), "octave");
            // Nine octaves are seven, with a beep.
            dialog.SetItemText(DTrasponi::kOctavesField, "9");
            EXPECT_EQ(dialog.ItemText(DTrasponi::kOctavesField), "7");
            EXPECT_EQ(dialog.BeepCount(), 1);
            // The correction to 7 was only to be observed; one octave is what the direct call
            // below uses.
            dialog.SetItemText(DTrasponi::kOctavesField, "1");
            Choose(dialog, DTrasponi::kChromaticList, 13); // "quinte juste"
            Choose(dialog, DTrasponi::kDiatonicList, 2);   // "tierce", not used
            ClickItem(dialog, DTrasponi::kDown);
            auto& facade = dynamic_cast<Trasponi&>(dialog);
            EXPECT_EQ(facade.GetDirection(), DTrasponi::kDirectionDown);
            EXPECT_EQ(facade.GetMode(), DTrasponi::kModeChromatic);
            EXPECT_EQ(facade.GetOctaves(), 1);
            EXPECT_EQ(facade.GetChromaticInterval(), 14);
            // The diatonic interval is reported although the mode is chromatic. It goes into the
            // call and the record as well, which is why the second run finds it without choosing
            // it.
            EXPECT_EQ(facade.GetDiatonicInterval(), 3);
            KeepDialogPicture(dialog, "dialog-transposition");
            ClickItem(dialog, ui::kIdOk);
        },
        [] {
            // The values stand in the order direction, mode, octaves, chromatic interval, diatonic
            // interval, and must match what the dialog was set to above.
            NoteCommands::Transpose({DTrasponi::kDirectionDown, DTrasponi::kModeChromatic, 1, 14, 3});
        });

    // The diatonic choice moves the notes along the staff.
    ExpectLikeTheDirectCall<DTrasponi>(
        kCmdTransposition,
        [](DTrasponi& dialog) {
            // The last settings come back.
            EXPECT_TRUE(dialog.IsItemChecked(DTrasponi::kDown));
            EXPECT_EQ(dialog.ItemText(DTrasponi::kOctavesField), "1");
            EXPECT_EQ(dialog.Item(DTrasponi::kChromaticList).CurSel(), 13);
            // Only direction, mode and octaves are changed. The intervals 14 and 3 must come from
            // the record, or the result would differ from the direct call.
            ClickItem(dialog, DTrasponi::kUp);
            ClickItem(dialog, DTrasponi::kDiatonic);
            dialog.SetItemText(DTrasponi::kOctavesField, "0");
            ClickItem(dialog, ui::kIdOk);
        },
        [] {
            NoteCommands::Transpose({DTrasponi::kDirectionUp, DTrasponi::kModeDiatonic, 0, 14, 3});
        });
    EXPECT_EQ(Record()->GetTransposeKind(), DTrasponi::kModeDiatonic);
    EXPECT_EQ(Record()->GetDiatonicInterval(), 3);
    ExpectCancelChangesNothing<DTrasponi>(kCmdTransposition,
                                          [](DTrasponi& dialog) { ClickItem(dialog, DTrasponi::kDown); });
}

// Values that the lists cannot show are clamped to the nearest end: 40 becomes 26, the last
// chromatic interval, 0 becomes 1, and -3 octaves become 0. Interval 26 is entry 25, as the list
// counts from 0.
TEST_F(NoteDialogCommandsTest, AKeptIntervalOutsideTheListsOpensAtTheListsEnds) {
    MemoryManager::Instance()->BeginEdit();
    Record()->SetChromaticInterval(40);
    Record()->SetDiatonicInterval(0);
    Record()->SetTransposeOctaves(-3);
    MemoryManager::Instance()->EndEdit();
    RunWithDialog<DTrasponi>(kCmdTransposition, [](DTrasponi& dialog) {
        auto& facade = dynamic_cast<Trasponi&>(dialog);
        EXPECT_EQ(facade.GetChromaticInterval(), 26);
        EXPECT_EQ(facade.GetDiatonicInterval(), 1);
        EXPECT_EQ(facade.GetOctaves(), 0);
        EXPECT_EQ(dialog.Item(DTrasponi::kChromaticList).CurSel(), 25);
    });
}

// Applies an articulation first to the quarters alone, then to every selected note. The dialog
// numbers the articulations from 1, so button 3 gives 4, while the record stores a separate code,
// 14 for the same one.
TEST_F(NoteDialogCommandsTest, ArticulationsGoOnTheNotesTheFilterLetsThrough) {
    using D = DApplicaArticolazioni;
    ExpectLikeTheDirectCall<D>(
        kCmdArticulations,
        [](D& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Articulations");
            // The accent on every selected note: the filter's buttons cannot be clicked.
            EXPECT_TRUE(Pressed(dialog, D::kArticulationButtons[0]));
            // With this choice the value and dot buttons are disabled, but the tuplet number
            // fields stay usable, so the numbers can be set in either mode.
            EXPECT_TRUE(dialog.IsItemChecked(D::kEverySelected));
            EXPECT_FALSE(dialog.Item(D::kValueButtons[0]).Widget()->isEnabled());
            EXPECT_FALSE(dialog.Item(D::kDotButtons[0]).Widget()->isEnabled());
            EXPECT_TRUE(dialog.Item(D::kFirstNumberField).Widget()->isEnabled());
            ClickItem(dialog, D::kArticulationButtons[3]); // staccato
            ClickItem(dialog, D::kOfDuration);
            EXPECT_TRUE(dialog.Item(D::kValueButtons[0]).Widget()->isEnabled());
            ClickItem(dialog, D::kValueButtons[3]); // quarter
            // Tuplet numbers stay within 1 to 99, with a beep.
            dialog.SetItemText(D::kFirstNumberField, "0");
            EXPECT_EQ(dialog.ItemText(D::kFirstNumberField), "1");
            dialog.SetItemText(D::kSecondNumberField, "150");
            EXPECT_EQ(dialog.ItemText(D::kSecondNumberField), "99");
            EXPECT_EQ(dialog.BeepCount(), 2);
            // Puts back the 1 that the direct call expects, after 150 has been cut to 99.
            dialog.SetItemText(D::kSecondNumberField, "1");
            EXPECT_FALSE(Pressed(dialog, D::kArticulationButtons[0]));
            EXPECT_TRUE(Pressed(dialog, D::kArticulationButtons[3]));
            auto& facade = dynamic_cast<ApplicaArticolazioni&>(dialog);
            EXPECT_EQ(facade.GetArticulation(), 4);
            EXPECT_EQ(facade.GetMode(), D::kModeOfDuration);
            // This is a position counted from 1, not a value code: button 3 gives 4, which for the
            // quarter happens to equal its value code in the duration dialog.
            EXPECT_EQ(facade.GetValueIndex(), 4);
            EXPECT_EQ(facade.GetDotCount(), 0);
            EXPECT_EQ(facade.GetFirstNumber(), 1);
            EXPECT_EQ(facade.GetSecondNumber(), 1);
            KeepDialogPicture(dialog, "dialog-articulations");
            ClickItem(dialog, ui::kIdOk);
        },
        [] {
            // The values stand in the order articulation, mode, value position, dots, first
            // number, second number; 1 and 1 are the two tuplet fields as the dialog left them.
            NoteCommands::Articulate({4, D::kModeOfDuration, 4, 0, 1, 1});
        });
    // The record keeps the articulation's code and the dots plus 105.
    EXPECT_EQ(Record()->GetArticulation(), 14);
    EXPECT_EQ(Record()->GetArticulationTarget(), D::kModeOfDuration);
    EXPECT_EQ(Record()->GetDurationFilter(), 4);
    EXPECT_EQ(Record()->GetDotFilter(), 105);

    // Every selected note, from the settings kept; the value buttons keep
    // their look while they are not usable.
    ExpectLikeTheDirectCall<D>(
        kCmdArticulations,
        [](D& dialog) {
            EXPECT_TRUE(Pressed(dialog, D::kArticulationButtons[3]));
            EXPECT_TRUE(dialog.IsItemChecked(D::kOfDuration));
            // The dot button is clicked while the filter is still active, as it cannot be clicked
            // after the switch to every selected note. Dot button 2 means three dots, hence the 3
            // in the direct call.
            ClickItem(dialog, D::kDotButtons[2]);
            ClickItem(dialog, D::kEverySelected);
            EXPECT_FALSE(dialog.Item(D::kDotButtons[2]).Widget()->isEnabled());
            EXPECT_TRUE(Pressed(dialog, D::kDotButtons[2]));
            EXPECT_TRUE(Pressed(dialog, D::kValueButtons[3]));
            // Button 13 gives articulation 14. This is the dialog's number, and not the record
            // code 14 that belongs to staccato.
            ClickItem(dialog, D::kArticulationButtons[13]);
            ClickItem(dialog, ui::kIdOk);
        },
        [] {
            NoteCommands::Articulate({14, D::kModeEverySelected, 4, 3, 1, 1});
        });
    ExpectCancelChangesNothing<D>(kCmdArticulations,
                                  [](D& dialog) { ClickItem(dialog, D::kArticulationButtons[1]); });
}

// The 3 is a stored code and matches no button, so the dialog opens with articulation 1. A filter
// of 12 opens as position 4, the quarter, and a tuplet number of 500 is cut to 99.
TEST_F(NoteDialogCommandsTest, AnArticulationKeptOutsideTheRowsOpensAsTheAccent) {
    MemoryManager::Instance()->BeginEdit();
    Record()->SetArticulation(3);
    Record()->SetDurationFilter(12);
    Record()->SetFilterNumber1(500);
    MemoryManager::Instance()->EndEdit();
    RunWithDialog<DApplicaArticolazioni>(kCmdArticulations, [](DApplicaArticolazioni& dialog) {
        auto& facade = dynamic_cast<ApplicaArticolazioni&>(dialog);
        EXPECT_EQ(facade.GetArticulation(), 1);
        EXPECT_EQ(facade.GetValueIndex(), 4);
        EXPECT_EQ(facade.GetFirstNumber(), 99);
    });
}

// The dialog is given the last measure as the start and the first as the end, whereas the direct
// call gets them in rising order. Equal bytes show that a backwards run is spaced like the same
// run forwards.
TEST_F(NoteDialogCommandsTest, SpacingSpacesTheRunOfMeasuresGivenBackwards) {
    const int16_t first = 1;
    const auto last = int16_t(LastMeasureNumber(score));
    // The run needs several measures, otherwise swapping its ends would show nothing.
    ASSERT_GT(last, 2);
    // Quarters in place of the minuet's values, left where the old values stood.
    NoteCommands::ChangeDurations(4, 0);
    // The page is marked again after the change of durations, so that the comparison starts as in
    // the other tests.
    MarkWholePage(*view);
    ExpectLikeTheDirectCall<DSpazia>(
        kCmdSpacing,
        [last](DSpazia& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Espacement");
            EXPECT_TRUE(dialog.IsItemChecked(DSpazia::kAllStaves));
            // Numbers beyond the document's are brought back, with a beep.
            dialog.SetItemText(DSpazia::kFromField, "999");
            EXPECT_EQ(dialog.ItemInt(DSpazia::kFromField), last);
            dialog.SetItemText(DSpazia::kToField, "0");
            EXPECT_EQ(dialog.ItemText(DSpazia::kToField), "1");
            EXPECT_EQ(dialog.BeepCount(), 2);
            auto& facade = dynamic_cast<Spazia&>(dialog);
            EXPECT_EQ(facade.GetFromMeasure(), last);
            EXPECT_EQ(facade.GetToMeasure(), 1);
            EXPECT_TRUE(facade.IsAllStaves());
            KeepDialogPicture(dialog, "dialog-spacing");
            ClickItem(dialog, ui::kIdOk);
        },
        [first, last] {
            NoteCommands::Respace({first, last, 1});
        });
    ExpectCancelChangesNothing<DSpazia>(kCmdSpacing, [](DSpazia& dialog) {
        ClickItem(dialog, DSpazia::kAllStaves);
        EXPECT_FALSE(dynamic_cast<Spazia&>(dialog).IsAllStaves());
    });
    // The unticked box of the cancelled dialog never reached the record, which still says all
    // staves.
    EXPECT_EQ(DocumentPreferencesRel::Get<NotePref>(score)->GetSpaceAllStaves(), 1);
}

// The dialog holds a pair of ticks, grey and not printed, for each kind of symbol and shows the
// pair of the kind chosen in the list. Switching kinds must keep the ticks already set, and OK
// writes all kinds at once.
TEST_F(NoteDialogCommandsTest, ShowHideOptionsSetTheProgramsSettingsAtOkOnly) {
    const std::vector<uint8_t> before = SavedBytes();
    // The ticks expected below rest on these starting values, so a setting left over from
    // elsewhere stops the test here.
    ASSERT_EQ(GetPrefGreyRests(), 0);
    ASSERT_EQ(GetPrefNoPrintStems(), 1);
    using D = DOpzioniMostraNascondi;
    RunWithDialog<D>(kCmdShowHideOptions, [](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Options Montrer - Cacher");
        EXPECT_EQ(dialog.Item(D::kKindList).ItemText(0), "silences");
        EXPECT_EQ(dialog.Item(D::kKindList).CurSel(), 0);
        EXPECT_FALSE(dialog.IsItemChecked(D::kGrey));
        EXPECT_TRUE(dialog.IsItemChecked(D::kNoPrint));
        ClickItem(dialog, D::kGrey);
        Choose(dialog, D::kKindList, 1); // "hampes"
        EXPECT_FALSE(dialog.IsItemChecked(D::kGrey));
        // Clears the tick for the stems only, so GetPrefNoPrintStems must go from 1 to 0 while the
        // same setting of the rests stays 1.
        ClickItem(dialog, D::kNoPrint);
        Choose(dialog, D::kKindList, 0); // the rests keep their tick
        EXPECT_TRUE(dialog.IsItemChecked(D::kGrey));
        KeepDialogPicture(dialog, "dialog-show-hide-options");
        // Nothing is written before OK.
        EXPECT_EQ(GetPrefGreyRests(), 0);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(GetPrefGreyRests(), 1);
    EXPECT_EQ(GetPrefNoPrintRests(), 1);
    EXPECT_EQ(GetPrefGreyStems(), 0);
    EXPECT_EQ(GetPrefNoPrintStems(), 0);
    // Kinds that were never chosen in the list must come through OK with the values they had.
    EXPECT_EQ(GetPrefGreyNotes(), 0);
    EXPECT_EQ(GetPrefNoPrintTuplets(), 1);
    // The settings are no part of the document.
    EXPECT_EQ(SavedBytes(), before);

    // The rests show their grey tick again, so the dialog opens from the settings written before.
    // The change to the tuplets is dropped by Cancel.
    RunWithDialog<D>(kCmdShowHideOptions, [](D& dialog) {
        EXPECT_TRUE(dialog.IsItemChecked(D::kGrey));
        Choose(dialog, D::kKindList, 3); // "tuplets"
        ClickItem(dialog, D::kGrey);
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(GetPrefGreyTuplets(), 0);
    // These settings belong to the program and outlive the document, so they are put back for the
    // tests that follow.
    SetProgramSettingsDefaults();
}

// Hidden notes shown in grey, or printed, are drawn whole: their ledger
// lines come with their heads, as a hidden rest's do.
TEST_F(NoteDialogCommandsTest, HiddenNotesShownGreyOrPrintedKeepTheirLedgerLines) {
    // The marks of a selection would show in the pictures compared below.
    view->GetPort()->DeleteSelection();
    // Opens the print preview, takes a picture of its page widget and closes it again. Each call
    // thus prints with the settings of that moment. It returns a null image when no preview
    // appears, which the first use checks.
    const auto printed = [this] {
        EXPECT_TRUE(RunCommand(kCmdViewPreview));
        QPrintPreviewDialog* preview = view->PrintPreview();
        if (!preview) return QImage();
        auto* pages = preview->findChild<QPrintPreviewWidget*>();
        pages->updatePreview();
        // One fixed format for all shots keeps the image comparison to the pixels themselves.
        const QImage shot = pages->grab().toImage().convertToFormat(QImage::Format_RGB32);
        preview->close();
        return shot;
    };
    // Both reference pictures are taken before anything is hidden, one of the screen and one of
    // the printed page.
    const QImage shown = FullyRedrawnPage(view);
    const QImage paper = printed();
    ASSERT_FALSE(paper.isNull());
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdShowHideNotes));
    view->GetPort()->DeleteSelection();
    // Hiding must change the print. Otherwise the later match with the first print would prove
    // nothing.
    ASSERT_TRUE(printed() != paper);

    using D = DOpzioniMostraNascondi;
    RunWithDialog<D>(kCmdShowHideOptions, [](D& dialog) {
        Choose(dialog, D::kKindList, 2); // "notes"
        // Both clicks flip a default: grey goes from 0 to 1 and not printed from 1 to 0, as the
        // two assertions after the dialog confirm.
        ClickItem(dialog, D::kGrey);
        ClickItem(dialog, D::kNoPrint);
        ClickItem(dialog, ui::kIdOk);
    });
    ASSERT_EQ(GetPrefGreyNotes(), 1);
    ASSERT_EQ(GetPrefNoPrintNotes(), 0);
    // Printed, the hidden notes are the notes as they were.
    EXPECT_TRUE(printed() == paper);
    // On the screen, whatever the notes inked is still inked, in grey.
    const QImage grey = ShownPage(view);
    // The loop reads both pictures at the same coordinates, so they must be of one size.
    ASSERT_EQ(grey.size(), shown.size());
    // Counts the pixels that had ink before and are white now. The colour of the remaining ink is
    // not compared, so grey in place of black passes, while a missing ledger line would leave
    // white pixels and be counted.
    int blanked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (QColor(shown.pixel(x, y)) != QColor(Qt::white) &&
                QColor(grey.pixel(x, y)) == QColor(Qt::white))
                ++blanked;
    EXPECT_EQ(blanked, 0);
    SetProgramSettingsDefaults();
}

// Follows the C-clef button from the state where no C clef has been chosen, 0, to the alto clef,
// 6, and the soprano clef, 14. In the dialog, button 2 is the alto and button 4 the soprano.
TEST_F(NoteDialogCommandsTest, TheClefPalettesDoubleClickChoosesTheCClefOfTheClefTool) {
    auto* clefs = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kClefs));
    ASSERT_NE(clefs, nullptr);
    auto doubleClick = [clefs] { clefs->OnPaletteDoubleClick(); };
    // Before any C clef is chosen, the C-clef button chooses none, and the
    // double click opens the dialog to choose the first; cancelled, the tool
    // keeps the alto clef that the dialog started with.
    ASSERT_EQ(GetCClefTool(), 0);
    // The clef tool has to be the current kind with its C-clef button chosen before the double
    // click offers the dialog.
    SetPaletteToolKind(kToolClefs);
    ASSERT_TRUE(RunCommand(kCmdToolCClefVariant));
    EXPECT_TRUE(DriveModalDialog<DChiaviDo>(doubleClick, [](DChiaviDo& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Autres clés");
        EXPECT_TRUE(Pressed(dialog, DChiaviDo::kClefButtons[2]));
        KeepDialogPicture(dialog, "dialog-other-c-clefs");
        ClickItem(dialog, ui::kIdCancel);
    }));
    EXPECT_EQ(GetCClefTool(), 6);

    // With the alto clef, "Soprano" chosen: the clef tool inserts it.
    ASSERT_TRUE(RunCommand(kCmdToolCClefVariant));
    ASSERT_TRUE(RunCommand(kCmdToolTrebleClef));
    // With the treble clef chosen the palette has no dialog to offer, so the C-clef button is
    // chosen again before the next double click.
    EXPECT_EQ(clefs->DoubleClickDialog(), SymbolPalette::SetupDialog::None);
    ASSERT_TRUE(RunCommand(kCmdToolCClefVariant));
    // Another kind of tool is made current on purpose, so that the check after OK shows the dialog
    // switching back to the clefs.
    SetPaletteToolKind(kToolNotes);
    EXPECT_TRUE(DriveModalDialog<DChiaviDo>(doubleClick, [](DChiaviDo& dialog) {
        EXPECT_TRUE(Pressed(dialog, DChiaviDo::kClefButtons[2]));
        ClickItem(dialog, DChiaviDo::kClefButtons[4]);
        EXPECT_FALSE(Pressed(dialog, DChiaviDo::kClefButtons[2]));
        EXPECT_TRUE(Pressed(dialog, DChiaviDo::kClefButtons[4]));
        EXPECT_EQ(dynamic_cast<ChiaviDo&>(dialog).GetVariant(), 14);
        ClickItem(dialog, ui::kIdOk);
    }));
    EXPECT_EQ(GetPaletteToolKind(), kToolClefs);
    EXPECT_EQ(GetPaletteToolItem(kToolClefs), 14);
    EXPECT_EQ(GetCClefTool(), 14);

    // Reopened, it shows "Soprano"; Enter confirms what it shows.
    EXPECT_TRUE(DriveModalDialog<DChiaviDo>(doubleClick, [](DChiaviDo& dialog) {
        EXPECT_TRUE(Pressed(dialog, DChiaviDo::kClefButtons[4]));
        // Another clef is clicked and then cancelled; the tool must still hold 14.
        ClickItem(dialog, DChiaviDo::kClefButtons[0]);
        ClickItem(dialog, ui::kIdCancel);
    }));
    EXPECT_EQ(GetCClefTool(), 14);
}

// Chooses a character, style and size for the note head and checks the record after OK, undo, redo
// and a cancelled second opening. Sizes are stored at 21 units to the point, so 14 points are 294.
TEST_F(NoteDialogCommandsTest, TheNoteHeadTakesTheCharacterAndFontChosenInOneUndoableStep) {
    using D = DTestaNota;
    NotePref* record = DocumentPreferencesRel::Get<NotePref>(score);
    // The pointer is kept to show that undo brings back the very same font object, and not merely
    // an equal one.
    const ZunaFont* kept = record->GetHeadFont();
    ASSERT_NE(kept, nullptr);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<D>(kCmdNoteHeads, [](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Tête de note");
        // The record's font, Brunatelo at 9 points, normal.
        ui::DialogControl fonts = dialog.Item(D::kFontList);
        ASSERT_GE(fonts.CurSel(), 0);
        EXPECT_EQ(fonts.ItemText(fonts.CurSel()), "Brunatelo");
        EXPECT_EQ(dialog.Item(D::kStyleList).ItemText(dialog.Item(D::kStyleList).CurSel()), "Normal");
        EXPECT_EQ(dialog.Item(D::kSizeList).ItemText(dialog.Item(D::kSizeList).CurSel()), "9");
        // Only the first character typed counts.
        dialog.SetItemText(D::kCharacterField, "xyz");
        Choose(dialog, D::kStyleList, 2); // "Gras"
        Choose(dialog, D::kSizeList, 4);  // "14"
        auto& facade = dynamic_cast<TestaNota&>(dialog);
        EXPECT_EQ(facade.GetFontName(), "Brunatelo");
        // The style is a code of its own and not the list entry: bold is entry 2 but code 1.
        EXPECT_EQ(facade.GetStyle(), 1);
        EXPECT_EQ(facade.GetSize(), 294);
        EXPECT_EQ(facade.GetCharacter(), 'x');
        KeepDialogPicture(dialog, "dialog-note-head");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(record->GetHeadCharacter(), 'x');
    // The face is not touched in the dialog, yet the record must carry a font of the new size and
    // style with the old name.
    ASSERT_NE(record->GetHeadFont(), nullptr);
    EXPECT_EQ(record->GetHeadFont()->GetFace(), "Brunatelo");
    EXPECT_EQ(record->GetHeadFont()->GetSize(), 294);
    EXPECT_EQ(record->GetHeadFont()->GetStyle(), 1);
    const std::vector<uint8_t> after = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(record->GetHeadFont(), kept);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), after);

    // Cancelled, the dialog changes nothing.
    RunWithDialog<D>(kCmdNoteHeads, [](D& dialog) {
        EXPECT_EQ(dialog.ItemText(D::kCharacterField), "x");
        dialog.SetItemText(D::kCharacterField, "q");
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), after);
}

// Gives the document a font that the dialog's lists do not contain, then confirms the dialog
// without a choice. The dialog must add what it needs to show the font, and OK must not replace it
// with an installed one.
TEST_F(NoteDialogCommandsTest, AHeadFontOutsideTheListsIsShownAsItIsAndKept) {
    NotePref* record = DocumentPreferencesRel::Get<NotePref>(score);
    MemoryManager::Instance()->BeginEdit();
    {
        // The borrowed context is confined to this block, as only the font calls need the view's
        // port.
        BorrowedDeviceContext bracket(*view);
        // 11 points of a face no system has.
        ZunaFont* odd = DocumentFontRel::AcquireFont(view->GetPort(), score, "Nowhere Sans", 231, 2);
        // The new font is set before the old one is released, so the record never points to a font
        // already given up.
        ZunaFont* held = record->GetHeadFont();
        record->SetHeadFont(odd);
        DocumentFontRel::ReleaseFont(held);
    }
    MemoryManager::Instance()->EndEdit();
    // Fetched again because the pointer inside the block has gone out of scope; it is compared by
    // identity after the dialog.
    ZunaFont* odd = record->GetHeadFont();
    RunWithDialog<DTestaNota>(kCmdNoteHeads, [](DTestaNota& dialog) {
        ui::DialogControl fonts = dialog.Item(DTestaNota::kFontList);
        // The note that the font is not installed belongs to the list entry alone; the stored face
        // below is still the bare name.
        EXPECT_EQ(fonts.ItemText(fonts.CurSel()), "Nowhere Sans (non installée)");
        ui::DialogControl sizes = dialog.Item(DTestaNota::kSizeList);
        EXPECT_EQ(sizes.ItemText(sizes.CurSel()), "11");
        EXPECT_EQ(dialog.Item(DTestaNota::kStyleList).ItemText(dialog.Item(DTestaNota::kStyleList).CurSel()),
                  "Italique");
        ClickItem(dialog, ui::kIdOk);
    });
    // Nothing chosen, the document's face and size stay.
    EXPECT_EQ(record->GetHeadFont(), odd);
    EXPECT_EQ(record->GetHeadFont()->GetFace(), "Nowhere Sans");
    // 11 points at 21 units each are 231, the size given to AcquireFont, and style 2 is the one
    // listed as italic.
    EXPECT_EQ(record->GetHeadFont()->GetSize(), 231);
    EXPECT_EQ(record->GetHeadFont()->GetStyle(), 2);
}

// The commands that change the score are disabled during playback. The show and hide options are
// checked only as enabled before it and are left out of the second list.
TEST_F(NoteDialogCommandsTest, TheDialogCommandsWaitWhileTheScorePlays) {
    for (int command : {kCmdChangeDurations, kCmdTransposition, kCmdArticulations, kCmdSpacing,
                        kCmdShowHideOptions, kCmdNoteHeads})
        EXPECT_TRUE(app->EvaluateCommand(command).enabled) << command;
    gPlaying = true;
    for (int command :
         {kCmdChangeDurations, kCmdTransposition, kCmdArticulations, kCmdSpacing, kCmdNoteHeads})
        EXPECT_FALSE(app->EvaluateCommand(command).enabled) << command;
    // The flag is global, so it is cleared before the fixture takes the shell down and other tests
    // run.
    gPlaying = false;
}

// Opened from the notes dialog, whose step is open, the note head joins that
// step and leaves the voice that dialog published.
TEST_F(NoteDialogCommandsTest, InsideAnOpenStepTheNoteHeadJoinsItAndKeepsTheVoice) {
    const std::vector<uint8_t> before = SavedBytes();
    // Plays the part of the notes dialog: it publishes voice 3 and stays alive to the end of the
    // test, while the note head dialog runs inside it.
    const TaskNote outer(score, view, 3);
    (void)outer;
    MemoryManager* manager = MemoryManager::Instance();
    // Opens the outer step by hand. The dialog's OK must add to this step and not close it or
    // start another.
    manager->BeginEdit();
    Record()->SetNewDots(2); // a change of the outer command
    EXPECT_TRUE(DriveModalDialog<DTestaNota>([] { TaskNote::RunNoteHead(); },
                                             [](DTestaNota& dialog) {
                                                 dialog.SetItemText(DTestaNota::kCharacterField, "y");
                                                 ClickItem(dialog, ui::kIdOk);
                                             }));
    // The step is still open after the inner OK, so closing it remains the task of the code that
    // opened it.
    EXPECT_TRUE(manager->CurrentPoolOrNull()->InStep());
    EXPECT_EQ(TaskNote::GetVoice(), 3);
    manager->EndEdit();
    EXPECT_EQ(DocumentPreferencesRel::Get<NotePref>(score)->GetHeadCharacter(), 'y');
    // One undo takes back both the dots set before the dialog and the character set in it, which
    // shows that they shared a step.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}
