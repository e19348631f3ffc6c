// The option dialogs of the menu "Notes" run as the menu runs them, driven
// through their controls while they run modally: what OK stores, that Cancel
// leaves no edit step open, that one Undo takes a whole command back byte for
// byte, and that numbers out of range are refused in the field. The menu has
// no item left waiting, and the two automatic switches turn over. Each dialog
// is kept as a picture in the artifacts.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "app/TaskNote.h"
#include "dialogs/commands/TestaNota.h"
#include "dialogs/options/OpzioniAcciaccature.h"
#include "dialogs/options/OpzioniAlterazioni.h"
#include "dialogs/options/OpzioniAutoraggruppa.h"
#include "dialogs/options/OpzioniDinamiche.h"
#include "dialogs/options/OpzioniGruppiIrregolari.h"
#include "dialogs/options/OpzioniNote.h"
#include "dialogs/options/OpzioniNoteB.h"
#include "dialogs/options/OpzioniSottogruppi.h"
#include "dialogs/options/OpzioniVoci.h"
#include "edit/notes/BeamOperations.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/MenuResource.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "resources/ShellMenus.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each test notes the saved bytes of a small built score, runs a menu command through
// RunWithDialog, and lets the action work the dialog's controls until it clicks OK or Cancel. What
// was stored is then read from the preference records with Get and from the engraved notes with
// Looks, and a single Undo is expected to give the first bytes again. SetUp leaves the whole page
// marked, which the note settings act on. A second fixture, further down, clicks notes into an
// empty score to see the beaming choices at work on new notes.
class NoteOptionDialogsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("options.zun");
        // A half, a double whole, an eighth and a grace half on the violin's staff.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& builder) {
            RecordingPort port;
            Measure* first = builder.MeasuresOf(0).at(0);
            builder.Clef(&port, first, 0, ClafKinds::kTreble);
            const struct {
                uint8_t value;
                bool grace;
            } chords[] = {
                {2, false}, {NoteValue::kDoubleWhole, false}, {NoteValue::kEighth, false}, {2, true}};
            // The x positions run 100, 300, 500, 700, so Looks returns the half, the double whole,
            // the eighth and the grace half in that order.
            int32_t x = 100;
            for (const auto& c : chords) {
                ChordSpec spec;
                spec.x = x, spec.value = c.value, spec.grace = c.grace, spec.steps = {4};
                x += 200;
                builder.Chord(&port, first, spec);
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        // The view has more than one GetDocument, so the base class is named. This one gives the
        // score's model, which holds the preference records, while the member document is the
        // shell's document that owns the view.
        score = view->WindowZuna::GetDocument();
        // Events left over from opening the document are delivered before the page is marked, so
        // that none of them runs between the marking and the test.
        QCoreApplication::processEvents();
        MarkWholePage(*view);
    }
    void TearDown() override {
        // The view is null when SetUp stopped at a failed assertion, since TearDown runs after
        // that too. The marks are dropped before the base class takes the shell down.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        // The first lambda opens the dialog and the action works on it as type D. ASSERT_TRUE
        // returns only from that inner lambda, so a command that does not run is reported as a
        // failure, but the calling test goes on with its next line.
        EXPECT_TRUE(DriveModalDialog<D>([&] { ASSERT_TRUE(RunCommand(command)); }, action));
    }
    // Tells whether an edit step is open in the current pool. After a dialog has closed it must be
    // false, since a step left open would take in the edits that follow; while a dialog works
    // inside its own step it is true.
    static bool StepOpen() { return MemoryManager::Instance()->CurrentPool()->InStep(); }
    // Looks the record up at each call, so a test reads the values as they stand after the command
    // or the undo it has just run.
    template <typename Record> Record* Get() { return DocumentPreferencesRel::Get<Record>(score); }

    // Per note of the page: head glyph, size and stem length.
    std::vector<std::string> Looks() {
        std::vector<std::string> out;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                                // One entry for each chord, read from its first note; the chords
                                // built in SetUp have just one.
                                auto* note = static_cast<Note*>(Children<ChordNoteRel>(chord).Next());
                                const std::string head(note->GetHead()->GetName());
                                // A custom head's name goes on after a line break with its font,
                                // so only the first line is kept, as in "Customy 90 300". A name
                                // without a break stays whole, because find then gives npos and
                                // substr takes everything.
                                out.push_back(head.substr(0, head.find('\n')) + " " +
                                              std::to_string(note->GetSize()) + " " +
                                              std::to_string(StemNoteRel::GetStem(note)->GetLength()));
                            }
        return out;
    }

    // Types a number into a field of a page and presses one of its buttons.
    static void TypeAndPress(ui::Dialog& page, const SavedValue& row, const char* text, int button) {
        // Setting the text already runs the field's own check, which may put another number in its
        // place, so the button acts on what the field then shows and not always on the text given.
        page.SetItemText(row.field, QString::fromLatin1(text));
        ClickItem(page, button);
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

using NotesInNoteOptionDialogsTest = DOpzioniNote;

// Gathers the commands in menu order and goes down into nested popups. Other kinds of item, which
// carry no command to evaluate, are passed over.
void CollectCommands(const std::vector<ui::MenuItem>& items, std::vector<int>& commands) {
    for (const ui::MenuItem& item : items) {
        if (item.kind == ui::MenuItem::Kind::Command) commands.push_back(item.command);
        if (item.kind == ui::MenuItem::Kind::Popup) CollectCommands(item.items, commands);
    }
}

} // namespace

TEST_F(NoteOptionDialogsTest, EveryItemOfTheNotesMenuIsLive) {
    // The menus must be registered before Find can look up menu 129 and its popups.
    RegisterShellMenus();
    std::vector<int> commands;
    for (const ui::MenuItem& popup : ui::MenuResource::Find(129)->Popups())
        if (popup.text == std::string("&Notes")) CollectCommands(popup.items, commands);
    // Without this bound a renamed menu would leave the list empty, and the loop below would pass
    // without having checked a single item.
    ASSERT_GT(commands.size(), 20u);
    // The voices ("Partition") and the dynamics values ("Outils") are built here too.
    commands.push_back(kCmdVoiceOptions);
    commands.push_back(kCmdDynamicsOptions);
    for (int command : commands) {
        const ui::CommandState state = app->EvaluateCommand(command);
        EXPECT_TRUE(state.enabled) << command;
        EXPECT_TRUE(state.handled) << command;
    }
    // While gPlaying is set, these commands must be disabled. The flag is global and outlives the
    // test, so it is set back at the end; the checks between are EXPECT and not ASSERT, so a
    // failure can not skip that reset.
    gPlaying = true;
    for (int command : {kCmdAutoBeaming, kCmdAutoSpacing, kCmdNoteOptions, kCmdAutoBeamingOptions})
        EXPECT_FALSE(app->EvaluateCommand(command).enabled) << command;
    gPlaying = false;
}

TEST_F(NoteOptionDialogsTest, TheAutomaticSwitchesTurnOverInOneUndoableStep) {
    // Each row pairs a command with the NotePref getter it turns over and the value a new document
    // has: automatic beaming starts off, automatic spacing starts on.
    const struct {
        int command;
        uint8_t (NotePref::*get)() const;
        bool startsOn;
    } switches[] = {{kCmdAutoBeaming, &NotePref::GetAutoBeam, false},
                    {kCmdAutoSpacing, &NotePref::GetAutoSpacing, true}};
    for (const auto& s : switches) {
        // Read anew for each row, because the row before ends with the switch turned over twice:
        // the value is back, but the comparison should rest on the document as this row finds it.
        const std::vector<uint8_t> before = SavedBytes();
        EXPECT_EQ((Get<NotePref>()->*s.get)() != 0, s.startsOn) << s.command;
        EXPECT_EQ(app->EvaluateCommand(s.command).checked, s.startsOn) << s.command;
        ASSERT_TRUE(RunCommand(s.command));
        EXPECT_EQ((Get<NotePref>()->*s.get)() != 0, !s.startsOn) << s.command;
        EXPECT_EQ(app->EvaluateCommand(s.command).checked, !s.startsOn) << s.command;
        // The command must close the step it made; the undo that follows then takes back just this
        // one turn.
        EXPECT_FALSE(StepOpen());
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before) << s.command;
        // Twice over: as it was.
        ASSERT_TRUE(RunCommand(s.command));
        ASSERT_TRUE(RunCommand(s.command));
        EXPECT_EQ((Get<NotePref>()->*s.get)() != 0, s.startsOn) << s.command;
    }
}

TEST_F(NoteOptionDialogsTest, OkWithoutAChoiceLeavesTheNotesAsTheyWere) {
    const std::vector<std::string> looks = Looks();
    const std::vector<uint8_t> before = SavedBytes();
    // The page is marked and OK is pressed, yet with no shape chosen and no number changed nothing
    // may be engraved or stored. The saved bytes at the end prove this for the whole document, and
    // the looks name the notes if it fails.
    RunWithDialog<NotesInNoteOptionDialogsTest>(kCmdNoteOptions, [](NotesInNoteOptionDialogsTest& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration Notes-Barres-Accidents");
        EXPECT_EQ(dialog.PageCount(), 3);
        // A new document's sizes; no shape is shown chosen.
        EXPECT_EQ(dialog.Page(0).ItemText(
                      NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kHeadSize).field),
                  "100");
        EXPECT_EQ(dialog.Page(0).ItemText(
                      NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight).field),
                  "300");
        EXPECT_EQ(dialog.Page(1).ItemText(
                      NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kBeamSpacing).field),
                  "42");
        EXPECT_EQ(
            dialog.Page(2).ItemText(
                NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kAccidentalNoteGap).field),
            "110");
        // All shape buttons start released, so OK can tell that no shape was chosen from a shape
        // chosen on purpose.
        for (int button : NotesInNoteOptionDialogsTest::kShapeButtons)
            EXPECT_FALSE(dialog.Page(0).Item(button).GetState()) << button;
        KeepDialogPicture(dialog, "dialog-note-options");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(Get<NotePref>()->GetHeadSize(), 100);
    EXPECT_EQ(Looks(), looks);
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, SavedSizesAndAChosenShapeReachTheMarkedNotesInOneUndoableStep) {
    // Covers the saved sizes, the chosen head and the engraving of the marked notes together, so
    // the single undo below fails if the command splits them into several steps.
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<NotesInNoteOptionDialogsTest>(kCmdNoteOptions, [](NotesInNoteOptionDialogsTest& dialog) {
        ui::Dialog& notes = dialog.Page(0);
        TypeAndPress(notes, NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kHeadSize), "80",
                     NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kHeadSize).saveButton);
        TypeAndPress(notes, NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight),
                     "420",
                     NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight).saveButton);
        ClickItem(notes, NotesInNoteOptionDialogsTest::kShapeButtons[1]); // the cross
        // The shape buttons exclude each other: after the click on index 1, that button alone may
        // be down.
        for (size_t i = 0; i < NotesInNoteOptionDialogsTest::kShapeButtons.size(); ++i)
            EXPECT_EQ(notes.Item(NotesInNoteOptionDialogsTest::kShapeButtons[i]).GetState(), i == 1) << i;
        // The dialog also offers its results through the OpzioniNote interface. Shapes are
        // numbered from 1 there, so the button at index 1 gives 2.
        EXPECT_EQ(dynamic_cast<OpzioniNote&>(dialog).GetHeadShape(), 2);
        // "Rétablir" shows the default, which OK stores as the field shows it.
        ClickItem(notes,
                  NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight).resetButton);
        EXPECT_EQ(notes.ItemText(
                      NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight).field),
                  "300");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(Get<NotePref>()->GetHeadSize(), 80);
    // The 420 typed and saved above was replaced by the reset, so 300, the number last shown, is
    // stored. The head size was not reset and keeps its 80.
    EXPECT_EQ(Get<NotePref>()->GetStemHeight(), 300);
    EXPECT_EQ(Looks(), (std::vector<std::string>{"Croce 80 300", "Croce 80 300", "Croce 80 300",
                                                 "GraceCroce 80 300"}));
    const std::vector<uint8_t> after = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), after);
}

TEST_F(NoteOptionDialogsTest, WithNothingMarkedOkEngravesTheWholePage) {
    // Drops the marks made by SetUp, which leaves the command without a selection to work on.
    view->GetPort()->DeleteSelection();
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<NotesInNoteOptionDialogsTest>(kCmdNoteOptions, [](NotesInNoteOptionDialogsTest& dialog) {
        ui::Dialog& notes = dialog.Page(0);
        TypeAndPress(notes, NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight),
                     "450",
                     NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight).saveButton);
        ClickItem(notes, NotesInNoteOptionDialogsTest::kShapeButtons[1]); // the cross
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(view->GetPort()->GetSelection(), nullptr); // nothing is marked by the command
    // All four notes change although none was marked. The size stays at 100 because only the stem
    // height and the shape were touched.
    EXPECT_EQ(Looks(), (std::vector<std::string>{"Croce 100 450", "Croce 100 450", "Croce 100 450",
                                                 "GraceCroce 100 450"}));
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// "Enregistrer" checks its field and stores nothing: Cancel after it leaves
// the document as it was, with no step; OK stores what the field shows.
TEST_F(NoteOptionDialogsTest, CancelAfterASaveLeavesTheDocumentAsItWas) {
    using N = NotesInNoteOptionDialogsTest;
    const std::vector<uint8_t> before = SavedBytes();
    // Builds the same action for either closing button. The inner lambda takes button by value,
    // since it runs later, when this call and its parameter are gone.
    const auto saveThenPress = [](int button) {
        return [button](N& dialog) {
            // Beam thickness is on the second page, which is shown before its field and button are
            // used.
            dialog.ShowPage(1);
            TypeAndPress(dialog.Page(1), N::Row(N::kBeamThickness), "70",
                         N::Row(N::kBeamThickness).saveButton);
            ClickItem(dialog, button);
        };
    };
    RunWithDialog<N>(kCmdNoteOptions, saveThenPress(ui::kIdCancel));
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(SavedBytes(), before);
    // Cleared here so that a true flag after the next dialog can come only from the OK run and not
    // from opening or drawing the document.
    view->SetNeedsFullRedraw(false);
    RunWithDialog<N>(kCmdNoteOptions, saveThenPress(ui::kIdOk));
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(Get<StangPref>()->GetBeamThickness(), 70);
    EXPECT_TRUE(view->NeedsFullRedraw()); // the beams are drawn anew
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, SizesOutOfRangeAreRefusedInTheField) {
    // Both values are kept from before the dialog, so the end of the test compares with the
    // document's own numbers and not with assumed defaults.
    const int32_t headSize = Get<NotePref>()->GetHeadSize();
    const int32_t stemHeight = Get<NotePref>()->GetStemHeight();
    RunWithDialog<NotesInNoteOptionDialogsTest>(kCmdNoteOptions, [this](
                                                                     NotesInNoteOptionDialogsTest& dialog) {
        ui::Dialog& notes = dialog.Page(0);
        const SavedValue& head = NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kHeadSize);
        const SavedValue& stem = NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kStemHeight);
        // Above the range: back at once, with a beep.
        notes.SetItemText(head.field, "99999");
        EXPECT_EQ(notes.ItemText(head.field), "400");
        EXPECT_EQ(notes.BeepCount(), 1);
        // Below it, an emptied field among them: refused when saved, with a
        // beep and the bounds; the field keeps what was typed.
        TypeAndPress(notes, head, "0", head.saveButton);
        EXPECT_EQ(notes.ItemText(head.field), "0");
        TypeAndPress(notes, stem, "", stem.saveButton);
        EXPECT_EQ(notes.ItemText(stem.field), "");
        // One beep came from the 99999 cut to 400 and one from each of the two refused saves. Only
        // the refused saves bring a message, which is why there are three beeps but two messages.
        EXPECT_EQ(notes.BeepCount(), 3);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_NE(messages[0].find("entre 25 et 400"), std::string::npos) << messages[0];
        // The fields still hold "0" and an empty text, which are out of range, so the dialog is
        // left by Cancel and the record must keep both old values.
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(Get<NotePref>()->GetHeadSize(), headSize);
    EXPECT_EQ(Get<NotePref>()->GetStemHeight(), stemHeight);
}

TEST_F(NoteOptionDialogsTest, TheCustomShapeRunsTheNoteHeadInsideTheDialogsStep) {
    const std::vector<uint8_t> before = SavedBytes();
    // The object has a name so that it lives until the end of the test; an unnamed temporary would
    // be destroyed at the end of this line, before the dialog opens.
    const TaskNote publish(score, view, 1);
    (void)publish;
    RunWithDialog<NotesInNoteOptionDialogsTest>(kCmdNoteOptions, [](NotesInNoteOptionDialogsTest& dialog) {
        TypeAndPress(dialog.Page(0),
                     NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kHeadSize), "90",
                     NotesInNoteOptionDialogsTest::Row(NotesInNoteOptionDialogsTest::kHeadSize).saveButton);
        bool headRan = false;
        // The timer is set before the click because the click opens a second modal dialog and
        // returns only when that one closes. The timer fires in the event loop of the inner
        // dialog, finds it as the active modal widget, types the character and confirms it.
        QTimer::singleShot(0, [&headRan] {
            auto* head = qobject_cast<DTestaNota*>(QApplication::activeModalWidget());
            if (!head) return;
            headRan = true;
            head->SetItemText(DTestaNota::kCharacterField, "y");
            ClickItem(*head, ui::kIdOk);
        });
        ClickItem(dialog.Page(0), NotesInNoteOptionDialogsTest::kShapeButtons[5]);
        // If the active window was not the head dialog, the timer returned early and this flag
        // stayed false, so the test fails here with a clear cause instead of at the glyph names.
        EXPECT_TRUE(headRan);
        EXPECT_TRUE(StepOpen()); // the dialog's own step goes on
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(Get<NotePref>()->GetHeadCharacter(), 'y');
    // The search is for a part of the text because the grace note reads "GraceCustomy 90" and the
    // others "Customy 90". The 90 shows that the size saved before the head was chosen reached the
    // notes as well.
    for (const std::string& look : Looks())
        EXPECT_NE(look.find("Customy 90"), std::string::npos) << look;
    // One Undo takes the saved size, the head and the re-engraved page back whole.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// A character field left empty names no glyph: the heads keep their shape
// instead of becoming glyphs of no character, which draw nothing.
TEST_F(NoteOptionDialogsTest, TheCustomShapeWithoutACharacterLeavesTheHeadsAsTheyAre) {
    // The glyph names of the heads (OK engraves the stems anew all the same).
    auto heads = [this] {
        // Cuts each look at its first space, which leaves the glyph name without size and stem
        // length. The saved bytes would be too strict here, since the stems may change.
        std::vector<std::string> names;
        for (const std::string& look : Looks())
            names.push_back(look.substr(0, look.find(' ')));
        return names;
    };
    const std::vector<std::string> before = heads();
    const TaskNote publish(score, view, 1);
    (void)publish;
    RunWithDialog<NotesInNoteOptionDialogsTest>(kCmdNoteOptions, [](NotesInNoteOptionDialogsTest& dialog) {
        bool headRan = false;
        // As above, the timer must be waiting before the button is clicked, because the click does
        // not return until the head dialog has closed.
        QTimer::singleShot(0, [&headRan] {
            auto* head = qobject_cast<DTestaNota*>(QApplication::activeModalWidget());
            if (!head) return;
            headRan = true;
            // Confirms the head dialog with no character at all; the outer dialog then goes on and
            // is itself confirmed with OK.
            head->SetItemText(DTestaNota::kCharacterField, "");
            ClickItem(*head, ui::kIdOk);
        });
        ClickItem(dialog.Page(0), NotesInNoteOptionDialogsTest::kShapeButtons[5]);
        EXPECT_TRUE(headRan);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(heads(), before);
}

TEST_F(NoteOptionDialogsTest, AutomaticBeamingChoicesAreStoredByOkOnly) {
    using D = DOpzioniAutoraggruppa;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<D>(kCmdAutoBeamingOptions, [](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des barres automatiques");
        // A new document's choices: each beat, each beat, pairs, 2+3, 4+3.
        EXPECT_TRUE(dialog.Page(0).IsItemChecked(1019));
        EXPECT_TRUE(dialog.Page(1).IsItemChecked(1019));
        EXPECT_TRUE(dialog.Page(2).IsItemChecked(1019));
        // The last page holds two separate groups of choices, for 5/8 and for 7/8, so 1019 and
        // 1022 can both be checked on it.
        EXPECT_TRUE(dialog.Page(3).IsItemChecked(1019));
        EXPECT_TRUE(dialog.Page(3).IsItemChecked(1022));
        ClickItem(dialog.Page(0), 1021); // the whole measure
        dialog.ShowPage(3);
        ClickItem(dialog.Page(3), 1024);                 // all seven
        EXPECT_TRUE(dialog.Page(3).IsItemChecked(1019)); // the 5/8 group keeps its own choice
        auto& facade = dynamic_cast<OpzioniAutoraggruppa&>(dialog);
        // The button ids map to stored numbers: on the first page 1020 gives 6 and 1021 gives 7,
        // and on the last page 1022 gives 16 and 1024 gives 18. The dialog reports the new choices
        // at once, although nothing is written before OK.
        EXPECT_EQ(facade.GetBinaryGrouping(), 7);
        EXPECT_EQ(facade.GetSevenEightGrouping(), 18);
        KeepDialogPicture(dialog, "dialog-auto-beaming");
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), before);
    // The second run starts from the unchanged document, so the 8 and 16 read below are the values
    // of the pages left alone, and only the binary grouping has moved to 6.
    RunWithDialog<D>(kCmdAutoBeamingOptions, [](D& dialog) {
        ClickItem(dialog.Page(0), 1020);
        ClickItem(dialog, ui::kIdOk);
    });
    const NotePref* notes = Get<NotePref>();
    EXPECT_EQ(notes->GetBinaryBeamGrouping(), 6);
    EXPECT_EQ(notes->GetTernaryBeamGrouping(), 8);
    EXPECT_EQ(notes->GetSevenEightBeamGrouping(), 16);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, SubgroupChoicesFollowTheirPagesAndKeepTheOtherValues) {
    using D = DOpzioniSottogruppi;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<D>(kCmdSubgroupOptions, [](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des sous-groupes");
        // A new document: sub-groups not joined, not completed, lone notes flagged.
        EXPECT_TRUE(dialog.Page(0).IsItemChecked(D::kThirdChoice));
        EXPECT_TRUE(dialog.Page(1).IsItemChecked(D::kSecondChoice));
        EXPECT_TRUE(dialog.Page(1).IsItemChecked(D::kLengthenBeams));
        EXPECT_FALSE(dialog.Page(1).IsItemChecked(D::kStemsOnRests));
        EXPECT_TRUE(dialog.Page(2).IsItemChecked(D::kSecondChoice));
        ClickItem(dialog.Page(0), D::kFirstChoice);
        dialog.ShowPage(1);
        // Lengthening can not be cleared; it completes the groups.
        ClickItem(dialog.Page(1), D::kLengthenBeams);
        EXPECT_TRUE(dialog.Page(1).IsItemChecked(D::kLengthenBeams));
        EXPECT_TRUE(dialog.Page(1).IsItemChecked(D::kFirstChoice));
        ClickItem(dialog.Page(1), D::kStemsOnRests);
        ClickItem(dialog.Page(2), D::kFirstChoice);
        auto& facade = dynamic_cast<OpzioniSottogruppi&>(dialog);
        // The first choice of each page has its own number: 5 for the beam type, 7 for the
        // completion and 11 for lone notes. The 7 was reached through the lengthening button and
        // not by a click on the choice itself.
        EXPECT_EQ(facade.GetBeamType(), 5);
        EXPECT_EQ(facade.GetCompletion(), 7);
        EXPECT_TRUE(facade.IsStemsOnRests());
        EXPECT_EQ(facade.GetSingleNoteBeam(), 11);
        KeepDialogPicture(dialog, "dialog-subgroups");
        ClickItem(dialog, ui::kIdOk);
    });
    const NotePref* notes = Get<NotePref>();
    EXPECT_EQ(notes->GetSubgroupBeamType(), 5);
    EXPECT_EQ(notes->GetSubgroupCompletion(), 7);
    EXPECT_EQ(notes->GetSubgroupStemsOnRests(), 1);
    EXPECT_EQ(notes->GetSingleNoteBeam(), 11);
    EXPECT_EQ(notes->GetReserved56(), 9); // the values no control shows
    EXPECT_EQ(notes->GetReserved60(), 5);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, TieValuesAreStoredByOkInOneStepAndRedrawnWhenChanged) {
    using D = DOpzioniLegature;
    const std::vector<uint8_t> before = SavedBytes();
    // Typed and confirmed with OK: stored, and no step stays open.
    RunWithDialog<D>(kCmdTieOptions, [](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des liaisons");
        EXPECT_EQ(dialog.ItemText(D::Row(D::kVerticalOffset).field), "750");
        // Each value shows beside its field what it moves or bends on a tie.
        for (int picture : {D::kVerticalPicture, D::kHorizontalPicture, D::kCurvaturePicture}) {
            // The picture is looked up through its control and must be a QLabel holding an image;
            // a missing resource would leave an empty pixmap, which the eye could overlook but
            // this check does not.
            auto* label = qobject_cast<QLabel*>(dialog.Item(picture).Widget());
            ASSERT_NE(label, nullptr) << picture;
            EXPECT_FALSE(label->pixmap().isNull()) << picture;
        }
        // No save button is pressed here. OK alone has to take the typed 900 from the field.
        dialog.SetItemText(D::Row(D::kVerticalOffset).field, "900");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(Get<TiePref>()->GetVerticalOffset(), 900);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    // Cleared before the cancelled run, so that the flag staying false proves that Cancel asks for
    // no drawing.
    view->SetNeedsFullRedraw(false);
    RunWithDialog<D>(kCmdTieOptions, [](D& dialog) {
        TypeAndPress(dialog, D::Row(D::kCurvature), "600", D::Row(D::kCurvature).saveButton);
        TypeAndPress(dialog, D::Row(D::kHorizontalOffset), "9999", D::Row(D::kHorizontalOffset).saveButton);
        // The horizontal offset is cut to its upper bound of 5000 while typed, so the save button
        // finds a number it can accept.
        EXPECT_EQ(dialog.ItemText(D::Row(D::kHorizontalOffset).field), "5000");
        KeepDialogPicture(dialog, "dialog-ties");
        ClickItem(dialog, ui::kIdCancel);
    });
    // "Enregistrer" only checked the fields: Cancel leaves the ties as they were.
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_FALSE(view->NeedsFullRedraw());
    // Repeats the same typing and saving with OK as the last click. The closing button is then the
    // only thing that decides whether 600 reaches the record and the view is redrawn.
    RunWithDialog<D>(kCmdTieOptions, [](D& dialog) {
        TypeAndPress(dialog, D::Row(D::kCurvature), "600", D::Row(D::kCurvature).saveButton);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(Get<TiePref>()->GetCurvature(), 600);
    EXPECT_TRUE(view->NeedsFullRedraw());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, VoiceDirectionsFollowTheChosenVoiceAndOneUndoTakesThemBack) {
    using D = DOpzioniVoci;
    // QComboBox emits activated for a choice made by the user but not for setCurrentIndex, so the
    // signal is sent by hand; otherwise the dialog would not hear of the choice.
    auto choose = [](ui::Dialog& dialog, int list, int entry) {
        auto* combo = static_cast<QComboBox*>(dialog.Item(list).Widget());
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
    };
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<D>(kCmdVoiceOptions, [&](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des voix");
        EXPECT_EQ(dialog.Item(D::kVoiceList).CurSel(), 0);
        EXPECT_EQ(dialog.Item(D::kStemList).CurSel(), 0);
        EXPECT_TRUE(dialog.IsItemChecked(D::kSingleVoiceOff));
        choose(dialog, D::kVoiceList, 2);
        choose(dialog, D::kStemList, D::kDown);
        // Going to the first voice and back shows that the direction is kept for each voice: the
        // first still shows up, and the third shows the down chosen a moment ago, all before
        // anything is stored.
        choose(dialog, D::kVoiceList, 0);
        EXPECT_EQ(dialog.Item(D::kStemList).CurSel(), D::kUp);
        choose(dialog, D::kVoiceList, 2);
        EXPECT_EQ(dialog.Item(D::kStemList).CurSel(), D::kDown);
        ClickItem(dialog, D::kSingleVoiceOff);
        KeepDialogPicture(dialog, "dialog-voices");
        ClickItem(dialog, ui::kIdOk);
    });
    const VoicePref* voices = Get<VoicePref>();
    // Voices are stored from 1 while the list counts from 0, so entry 2 becomes voice 3. The third
    // voice now has its stems down and the first keeps them up.
    EXPECT_EQ(voices->GetVoiceSelection(), 3);
    EXPECT_EQ(voices->GetStemDirection(), 2);
    EXPECT_EQ(voices->GetStemUp(3), 0);
    EXPECT_EQ(voices->GetStemUp(1), 1);
    EXPECT_EQ(voices->GetSingleVoiceOff(), 0);
    EXPECT_FALSE(StepOpen());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, AStoredVoiceOutOfRangeOpensAsTheFirstVoice) {
    // The odd values are written in a step of their own, as every change to the records needs one.
    // Voice 12 has no entry in the list and direction 0 matches none of the stem choices.
    MemoryManager::Instance()->BeginEdit();
    Get<VoicePref>()->SetVoiceSelection(12);
    Get<VoicePref>()->SetStemDirection(0);
    MemoryManager::Instance()->EndEdit();
    RunWithDialog<DOpzioniVoci>(kCmdVoiceOptions, [](DOpzioniVoci& dialog) {
        EXPECT_EQ(dialog.Item(DOpzioniVoci::kVoiceList).CurSel(), 0);
        // With no matching entry the stem list shows nothing selected, which lets OK tell a
        // direction never chosen from one the user picked.
        EXPECT_EQ(dialog.Item(DOpzioniVoci::kStemList).CurSel(), -1);
        ClickItem(dialog, ui::kIdOk);
    });
    // OK writes the voice the list showed, so the 12 is replaced by 1, entry 0 counted from 1.
    EXPECT_EQ(Get<VoicePref>()->GetVoiceSelection(), 1);
    EXPECT_EQ(Get<VoicePref>()->GetStemDirection(), 0); // never chosen: kept
}

TEST_F(NoteOptionDialogsTest, AccidentalScopeAndGraceNotesAreEachStoredInOneStep) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DOpzioniAlterazioni>(kCmdAccidentalOptions, [](DOpzioniAlterazioni& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des accidents");
        EXPECT_EQ(dialog.Item(DOpzioniAlterazioni::kScopeList).CurSel(), 0);
        auto* combo = static_cast<QComboBox*>(dialog.Item(DOpzioniAlterazioni::kScopeList).Widget());
        // Sets the entry and sends activated by hand, as a user's choice would. Entry 1 is stored
        // as scope 2.
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(Get<NotePref>()->GetAccidentalScope(), 2);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);

    using G = DAcciaccature;
    RunWithDialog<G>(kCmdGraceNotes, [](G& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Petites notes - Appogiatures");
        EXPECT_TRUE(dialog.IsItemChecked(G::kSmallNotes));
        EXPECT_TRUE(dialog.IsItemChecked(G::kNext));
        EXPECT_EQ(dialog.ItemText(G::kGracePercentField), "80");
        // Unlike the sizes of the note settings, a percentage below its range is put right at
        // once: 0 becomes 1, as 150 becomes 100 in the other field. Each correction beeps, which
        // makes the two beeps counted below.
        dialog.SetItemText(G::kGracePercentField, "0");
        EXPECT_EQ(dialog.ItemText(G::kGracePercentField), "1");
        dialog.SetItemText(G::kCutPercentField, "150");
        EXPECT_EQ(dialog.ItemText(G::kCutPercentField), "100");
        EXPECT_EQ(dialog.BeepCount(), 2);
        dialog.SetItemText(G::kGracePercentField, "60");
        ClickItem(dialog, G::kAppoggiaturas);
        ClickItem(dialog, G::kPrevious);
        KeepDialogPicture(dialog, "dialog-grace-notes");
        ClickItem(dialog, ui::kIdOk);
    });
    const GracePref* grace = Get<GracePref>();
    EXPECT_EQ(grace->GetKind(), 21);
    EXPECT_EQ(grace->GetBorrowFrom(), 18);
    // The 60 typed last replaces the corrected 1, while the cut note's percentage keeps the 100 it
    // was brought down to.
    EXPECT_EQ(grace->GetGraceDurationPercent(), 60);
    EXPECT_EQ(grace->GetCutNoteDurationPercent(), 100);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    // The undo has put the old choices back, so this run can be compared with the same bytes: a
    // changed kind followed by Cancel must write nothing.
    RunWithDialog<G>(kCmdGraceNotes, [](G& dialog) {
        ClickItem(dialog, G::kAppoggiaturas);
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, DynamicsVelocitiesStayBetweenOneAndTheMidiLimit) {
    using D = DValoriDinamiche;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<D>(kCmdDynamicsOptions, [this](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des dynamiques");
        EXPECT_EQ(dialog.ItemText(1015), "45"); // p
        EXPECT_EQ(dialog.ItemText(1016), "30"); // pp
        dialog.SetItemText(1018, "300");        // mf
        // Velocities end at 127, the highest value MIDI allows, and 300 is brought down to it in
        // the field itself.
        EXPECT_EQ(dialog.ItemText(1018), "127");
        dialog.SetItemText(1016, "-5"); // a pasted sign counts as a number below the range
        EXPECT_EQ(dialog.ItemText(1016), "1");
        dialog.SetItemText(1016, "33");
        // An emptied velocity is refused by OK, with its bounds.
        dialog.SetItemText(1013, "");
        KeepDialogPicture(dialog, "dialog-dynamics");
        ClickItem(dialog, ui::kIdOk);
        // OK must not close the dialog while a velocity is empty. The list of messages holds just
        // this one, so the two numbers corrected while typing brought none.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages, std::vector<std::string>{"« pppp » : entrez un nombre entier entre 1 et 127."});
        // With the field filled again, the second OK is accepted and closes the dialog, and the
        // values typed before the refusal are stored with it.
        dialog.SetItemText(1013, "1");
        ClickItem(dialog, ui::kIdOk);
    });
    const AuxNotePref* record = Get<AuxNotePref>();
    EXPECT_EQ(record->GetVelocityPP(), 33); // the third velocity, from field 1016
    EXPECT_EQ(record->GetVelocityMF(), 127);
    EXPECT_EQ(record->GetVelocityPPPP(), 1);
    EXPECT_EQ(record->GetVelocityP(), 45);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    // A double click on the dynamics palette opens the same dialog; Cancel writes nothing.
    auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kDynamics));
    // Works without a menu command: the double click itself opens the modal dialog, and
    // DriveModalDialog runs the action on it in the same way.
    EXPECT_TRUE(DriveModalDialog<D>([palette] { palette->OnPaletteDoubleClick(); },
                                    [](D& dialog) {
                                        dialog.SetItemText(1013, "99");
                                        ClickItem(dialog, ui::kIdCancel);
                                    }));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(NoteOptionDialogsTest, TupletLookIsSetForTheDocumentAndCancelLeavesNoStep) {
    using D = DOpzioniGruppiIrregolari;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<D>(kCmdTupletOptions, [](D& dialog) {
        dialog.ShowPage(2);
        // The save button only accepts the 120 in the field. Cancel must then leave neither a
        // changed byte nor an open step.
        TypeAndPress(dialog.Page(2), D::OffsetRow(D::kVerticalOffset), "120",
                     D::OffsetRow(D::kVerticalOffset).saveButton);
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_FALSE(StepOpen());
    EXPECT_EQ(SavedBytes(), before);

    // The record's font, whether the font lists can show it or not.
    const std::string face(Get<IrregPref>()->GetFont()->GetFace());
    const int32_t size = Get<IrregPref>()->GetFont()->GetSize();
    RunWithDialog<D>(kCmdTupletOptions, [](D& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des tuplets");
        // A new document: the number alone in a gap of a bracket hooked on the last note.
        EXPECT_TRUE(dialog.Page(0).IsItemChecked(1007));
        EXPECT_TRUE(dialog.Page(1).IsItemChecked(D::kLastNoteHook));
        ClickItem(dialog.Page(0), 1018); // a curve with the ratio in a gap
        dialog.ShowPage(1);
        ClickItem(dialog.Page(1), D::kPlainHook);
        auto& facade = dynamic_cast<OpzioniGruppiIrregolari&>(dialog);
        // One button sets both the shape and the number's form: the dialog reports 23 for it, and
        // the record stores it as bracket shape 2 with number format 1. The plain hook is reported
        // as 19 and stored as bracket end 1.
        EXPECT_EQ(facade.GetAppearance(), 23);
        EXPECT_EQ(facade.GetHook(), 19);
        KeepDialogPicture(dialog, "dialog-tuplet-options");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_FALSE(StepOpen());
    const IrregPref* tuplets = Get<IrregPref>();
    EXPECT_EQ(tuplets->GetBracketShape(), 2);
    EXPECT_EQ(tuplets->GetNumberFormat(), 1);
    EXPECT_EQ(tuplets->GetBracketEnd(), 1);
    // The font lists were left as shown: the font stays the record's.
    EXPECT_EQ(std::string(tuplets->GetFont()->GetFace()), face);
    EXPECT_EQ(tuplets->GetFont()->GetSize(), size);
    EXPECT_TRUE(view->NeedsFullRedraw());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

namespace {

// A new score of empty measures, eighths clicked into it from the note palette.
class AutomaticBeamingClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The palette tool state is shared by the whole program, so it is reset before the test as
        // well as after it, and a tool chosen elsewhere can not decide what the clicks insert.
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("empty.zun");
        // No builder function is given, so the measures stay empty. The test clicks into the
        // measures at index 0, 1 and 2 of the first system.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 3, nullptr));
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        document = static_cast<CZunaWinDoc*>(view->ScrollView::GetDocument());
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        // The larger zoom spreads the staff steps over more pixels, which matters because PixelAt
        // looks at every second pixel only.
        ASSERT_TRUE(RunCommand(kCmdZoom200));
        // The palette and the zoom change the view, so it is drawn and its events are delivered
        // before positions are read from it.
        view->UpdateNow();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The device pixel of the view whose page point lies nearest the target.
    QPoint PixelAt(Point target) {
        QPoint best(-1, -1);
        int64_t bestDistance = INT64_MAX;
        // Tries every second pixel each way and keeps the nearest, so it uses the view's own
        // scaling and needs no inverse of it. On a tie the first one found stays, and an empty
        // viewport gives (-1, -1).
        for (int py = 0; py < view->viewport()->height(); py += 2)
            for (int px = 0; px < view->viewport()->width(); px += 2) {
                // The scroll position is added in device units first, then ScaleFromDevice turns
                // the sum into page units in place. The other order would mix the two units.
                int32_t h = px + view->HorizontalPosition() * view->HorizontalStep();
                int32_t v = py + view->VerticalPosition() * view->VerticalStep();
                view->GetPort()->ScaleFromDevice(h);
                view->GetPort()->ScaleFromDevice(v);
                // The distance is the sum of the horizontal and vertical gaps, which is enough to
                // rank the pixels without a square root.
                const int64_t distance = int64_t(std::abs(h - target.h)) + std::abs(v - target.v);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = QPoint(px, py);
                }
            }
        return best;
    }

    // Four eighths clicked into the violin's staff of a measure of the first
    // system, each at the measure's end; the beams of the chords as letters.
    std::string ClickFourEighths(int measureIndex) {
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
        EXPECT_TRUE(PressPaletteButton(palette, kCmdToolEighthNote));
        Page* page = view->GetPage();
        System* system = Children<PageSystemRel>(page).Next();
        Staff* staff = nullptr;
        // Takes the first staff the iterator gives and stops there.
        for (Staff* each : SystemStaffIterator(system)) {
            staff = each;
            break;
        }
        TypedCursor<RelationWalk<SystemMeasureRel>> measures(system);
        // Walks on measureIndex times from the first measure, so the index counts from 0. It must
        // name a measure of the first system, since the pointer is used below without a check.
        Measure* measure = measures.Next();
        for (int i = 0; i < measureIndex; ++i)
            measure = measures.Next();
        MeasureStaff* measureStaff = nullptr;
        for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(measure))
            if (each->GetStaff() == staff) measureStaff = each;
        // The horizontal place on the page is the left margin plus the measure's offset within its
        // system; the click falls 60 units before the measure's right edge. All four clicks use
        // it, so each new note comes after those already there.
        const int32_t x =
            page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + measure->GetWidth() - 60;
        for (int step : {6, 7, 8, 7}) {
            // Steps count from 1 at the staff's bottom and are half a line space apart: step 7
            // lies 6 / 2 = 3 line spaces above the bottom. Multiplying before halving keeps the
            // odd half steps in whole numbers.
            const int32_t y = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
            PressAndRelease(view->viewport(), QPointF(PixelAt(Point{x, y})));
            // Each note is drawn and its events are delivered before the next click, so the next
            // one meets the measure with the note in it.
            view->UpdateNow();
            QCoreApplication::processEvents();
        }
        std::vector<Beam*> beams;
        // Reads the first voice of the measure, in the order of its symbols, and takes each
        // chord's beam from the stem of its first note. A chord without a beam gives a null entry,
        // kept so that the letters stay in step with the notes.
        Voice* voice = Children<MeasureStaffVoiceRel>(measureStaff).Next();
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                Stem* stem = StemNoteRel::GetStem(Children<ChordNoteRel>(chord).Next());
                beams.push_back(FindBeamOfBeamSymbol(stem));
            }
        std::vector<Beam*> seen;
        std::string letters;
        for (Beam* beam : beams) {
            if (!beam) {
                letters += '-';
                continue;
            }
            // Beams get letters in the order they first appear: two notes on one beam and two on
            // another give "aabb", and four without a beam give "----". The letters compare
            // grouping and not addresses, which differ from run to run.
            auto at = std::find(seen.begin(), seen.end(), beam);
            // insert may move the vector's storage, so its returned iterator replaces the old one
            // before the letter is worked out from it.
            if (at == seen.end()) at = seen.insert(seen.end(), beam);
            letters += char('a' + (at - seen.begin()));
        }
        return letters;
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(AutomaticBeamingClickTest, ClickedEighthsFollowTheSwitchAndTheBinaryGrouping) {
    // A new document leaves beaming to the user.
    EXPECT_EQ(ClickFourEighths(0), "----");
    // The switch is turned on between two calls, and each call fills a measure of its own, so
    // every result shows the setting in force when its notes were clicked.
    ASSERT_TRUE(RunCommand(kCmdAutoBeaming));
    // By the beat once the switch is on; by pairs of beats after "1+2  3+4".
    EXPECT_EQ(ClickFourEighths(1), "aabb");
    EXPECT_TRUE(
        DriveModalDialog<DOpzioniAutoraggruppa>([&] { ASSERT_TRUE(RunCommand(kCmdAutoBeamingOptions)); },
                                                [](DOpzioniAutoraggruppa& dialog) {
                                                    // This button stores binary grouping 6. Four eighths
                                                    // make two beats, so they all come under one beam
                                                    // and the letters change from "aabb" to "aaaa".
                                                    ClickItem(dialog.Page(0), 1020);
                                                    ClickItem(dialog, ui::kIdOk);
                                                }));
    EXPECT_EQ(ClickFourEighths(2), "aaaa");
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/auto-beaming-clicks.png"));
}

// A dialog confirmed with nothing changed opens no step, so the edit made
// before it is still the one Undo takes back.
TEST_F(NoteOptionDialogsTest, OkWithNothingChangedLeavesThePreviousEditToUndo) {
    const int dialogs[] = {kCmdShowHideOptions, kCmdMeasureNumbers,        kCmdVoiceOptions,
                           kCmdSpacingOptions,  kCmdInstrumentNameOptions, kCmdTimeSignatureOptions,
                           kCmdRepeatOptions,   kCmdTempoMarkOptions,      kCmdAutoBeamingOptions,
                           kCmdSubgroupOptions, kCmdAccidentalOptions,     kCmdNoteOptions,
                           kCmdTieOptions,      kCmdTupletOptions,         kCmdGraceNotes,
                           kCmdDynamicsOptions};
    for (int command : dialogs) {
        // Read in each round, since the document may differ from the first round if an earlier
        // dialog failed its checks.
        const std::vector<uint8_t> before = SavedBytes();
        // Makes the earlier edit that Undo has to find: one turn of the beaming switch, closed as
        // its own step before the dialog opens.
        ASSERT_TRUE(RunCommand(kCmdAutoBeaming));
        const std::vector<uint8_t> edited = SavedBytes();
        // The dialogs are of different types, so they are driven through their common base
        // ui::Dialog, and the action needs nothing but the OK button.
        EXPECT_TRUE(DriveModalDialog<ui::Dialog>([&] { ASSERT_TRUE(RunCommand(command)); },
                                                 [](ui::Dialog& dialog) { ClickItem(dialog, ui::kIdOk); }))
            << command;
        EXPECT_FALSE(StepOpen()) << command;
        // The vectors are compared inside EXPECT_TRUE, so a failure prints the command's number
        // and not two whole documents.
        EXPECT_TRUE(SavedBytes() == edited) << command;
        // If the dialog had added a step, even an empty one, this undo would take that back
        // instead of the switch, and the bytes would still differ from those before it.
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << command;
        // A failure above leaves the switch on: the next row starts from where the document is.
    }
}
