// "Nb. de mesures par système" and "Nb. de systèmes par page" run from their
// menu items, their dialogs driven through the controls: the score is dealt
// anew in one undoable step, the systems start with their clefs and keys,
// counts keep their bounds and their question, Cancel changes nothing.
#include "MarkedPage.h"
#include "StaffDialogShell.h"
#include "dialogs/commands/BattutePerSistema.h"
#include "dialogs/commands/SistemiPagina.h"
#include "edit/structure/SystemGeometry.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/UserMessage.h"
#include "resources/CommandIds.h"

#include <QLineEdit>

#include <algorithm>
#include <string>

namespace {

using FInLayoutCountCommandsTest = LayoutCountFields;

// The undo tests share one pattern: keep the score's bytes, run a command through its dialog,
// check the new layout, then undo and compare bytes. The numbers they expect rest on the score
// built here: two pages of two systems, three measures a system, so twelve measures on three
// staves.
class LayoutCountCommandsTest : public StaffDialogShell {
protected:
    // Tests rely on the second page: the end page typed as 9 comes back as 2, and the view stands
    // on page 2 when the score shrinks to one page.
    int PageCount() const override { return 2; }
    // Two sharps at every system start.
    void Change(ScoreBuilder& built, GraphicPort* port) override {
        // The keys go on the first measures of the four systems as built. After a new deal other
        // measures start systems, so ExpectSystemStarts can tell whether the command moved, added
        // or removed signs.
        for (int system = 0; system < PageCount() * SystemsPerPage(); ++system)
            for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                built.Key(port, built.MeasuresOf(system).front(), staff,
                          staff == 2 ? kBassClef : ClafKinds::kTreble, 2);
    }

    // Measures per system, in order.
    std::vector<int> Layout() const {
        // Comparing the whole vector checks the number of systems, their order and their sizes at
        // once: {3, 1, 3, 3, 2} is five systems holding twelve measures.
        std::vector<int> counts;
        for (System* system : Systems())
            counts.push_back(SystemMeasureRel::CountMeasures(system));
        return counts;
    }
    // Every system's first measure has a start clef and a key signature on
    // every staff, and no other measure has either.
    void ExpectSystemStarts() const {
        for (System* system : Systems()) {
            bool first = true;
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                    // Signs are counted rather than just looked for, so a start clef left behind
                    // and a second one added give 2 and fail as a missing one does.
                    int clefs = 0, keys = 0;
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                        clefs += dynamic_cast<StaticClaf*>(symbol) != nullptr;
                        keys += dynamic_cast<ClafSignature*>(symbol) != nullptr;
                    }
                    EXPECT_EQ(clefs, first ? 1 : 0) << "measure " << measure->GetNumber();
                    EXPECT_EQ(keys, first ? 1 : 0) << "measure " << measure->GetNumber();
                }
                // Cleared after the staff loop, so that all staves of the opening measure are held
                // to one clef and one key before the later measures are held to none.
                first = false;
            }
        }
    }
    // Static, because the dialog lambdas that capture nothing call it without a fixture object.
    // The text goes in through the dialog's own item, so the field's bounds and questions act
    // during this call.
    static void Type(ui::Dialog& dialog, int field, const char* text) { dialog.SetItemText(field, text); }
};

// Twelve measures at two a system make six systems, and at two systems a page these take three
// pages instead of two.
TEST_F(LayoutCountCommandsTest, TwoMeasuresForAllSystemsIsOneUndoableStep) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [](DBattutePerSistema& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Nb. de mesures par système");
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kCountField), "1");
        EXPECT_TRUE(dialog.IsItemChecked(FInLayoutCountCommandsTest::kRange));
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kFromField), "1");
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kToField), "1");
        KeepPicture(dialog, "MeasuresPerSystemDialog");
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "2");
        Click(dialog, FInLayoutCountCommandsTest::kAll);
        // The dialog is read through the interface BattutePerSistema. The cast to a reference
        // throws if the dialog does not implement it, so the test cannot go on with a null
        // pointer.
        auto& facade = dynamic_cast<BattutePerSistema&>(dialog);
        // The choices are read before OK, while the dialog is still open, which separates a wrong
        // reading of the controls from a wrong deal of the measures.
        EXPECT_FALSE(facade.IsRange());
        EXPECT_EQ(facade.GetMeasuresPerSystem(), 2);
        Click(dialog, ui::kIdOk);
    });
    // The arguments are count, then value: six systems of two measures.
    EXPECT_EQ(Layout(), std::vector<int>(6, 2));
    EXPECT_EQ(score->GetPageCount(), 3);
    ExpectSystemStarts();
    EXPECT_TRUE(messages.empty());
    {
        // The page as a musician sees it after the command.
        BorrowedDeviceContext bracket(*view);
        // The device context is borrowed for this block alone and is given back before Undo runs.
        view->Redraw();
        KeepPicture(*view, "MeasuresPerSystemWindow");
    }
    // A single Undo has to bring back the exact bytes; had the command made two steps, the first
    // would still be in them.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// The measures after the range flow on: 1 to 3 stay, 4 stands alone, then come 5 to 7, 8 to 10,
// and 11 and 12 in a last system of two.
TEST_F(LayoutCountCommandsTest, ARangeOfMeasuresReDealsOnlyItsSystems) {
    RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [](DBattutePerSistema& dialog) {
        Click(dialog, FInLayoutCountCommandsTest::kAll);
        // A click into a range field chooses the range again.
        dialog.activateWindow();
        // Qt gives the keyboard focus to a widget of the active window, hence the activation
        // before this and the event processing after it; without them the choice of the range
        // might not have followed yet.
        dialog.Item(FInLayoutCountCommandsTest::kFromField).SetFocus();
        QApplication::processEvents();
        EXPECT_TRUE(dialog.IsItemChecked(FInLayoutCountCommandsTest::kRange));
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "1");
        Type(dialog, FInLayoutCountCommandsTest::kFromField, "5");
        // The end is typed below the start on purpose: 5 to 4 must still count as a range and be
        // carried out.
        Type(dialog, FInLayoutCountCommandsTest::kToField, "4");
        EXPECT_TRUE(dynamic_cast<BattutePerSistema&>(dialog).IsRange());
        Click(dialog, ui::kIdOk);
    });
    // The system of measures 4 and 5 holds one measure; the later ones keep three.
    EXPECT_EQ(Layout(), (std::vector<int>{3, 1, 3, 3, 2}));
    ExpectSystemStarts();
}

// The systems that the command makes number their staves from the top, as
// every other system does, and keep the numbers through a save.
TEST_F(LayoutCountCommandsTest, NewSystemsNumberTheirStavesFromTheTop) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [](DBattutePerSistema& dialog) {
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "1");
        Click(dialog, FInLayoutCountCommandsTest::kAll);
        Click(dialog, ui::kIdOk);
    });
    // One measure a system turns the four systems into twelve, so at least eight of those checked
    // below are new.
    ASSERT_EQ(Systems().size(), 12u);
    for (System* system : Systems()) {
        std::vector<int16_t> numbers;
        for (Staff* staff : SystemStaffIterator(system))
            numbers.push_back(staff->GetNumber());
        EXPECT_EQ(numbers, (std::vector<int16_t>{1, 2, 3})) << "system at " << system->GetLeft();
    }
    const std::vector<uint8_t> after = SavedBytes();
    // Equal bytes after reopening show that loading neither renumbers the staves nor drops
    // anything the command wrote.
    EXPECT_EQ(ReopenedBytes(after), after);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(LayoutCountCommandsTest, CountsKeepTheirBoundsAndAskAboveFifteen) {
    // The responder holds this variable by reference, so a case sets its answer by assigning here
    // before it types.
    ui::MessageResult answer = ui::MessageResult::Ok;
    ui::UserMessage::SetResponder([&](const ui::UserMessage::Request& request) {
        messages.push_back(request.text.toStdString());
        return answer;
    });
    RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [&](DBattutePerSistema& dialog) {
        // The cases run in order in one open dialog. 0 is raised to 1 with a beep; 15 is still
        // accepted without a question; 20 asks and stays on Ok. Cancel at 30 falls back to 15, not
        // to the 20 accepted just before. 70000 asks once, and is then cut to 100 with a beep.
        const struct {
            const char* typed;
            ui::MessageResult answer;
            const char* shown;
            int beeps;
            size_t questions;
        } cases[] = {
            {"0", ui::MessageResult::Ok, "1", 1, 0},       {"15", ui::MessageResult::Ok, "15", 0, 0},
            {"20", ui::MessageResult::Ok, "20", 0, 1},     {"30", ui::MessageResult::Cancel, "15", 0, 1},
            {"70000", ui::MessageResult::Ok, "100", 1, 1},
        };
        for (const auto& c : cases) {
            // Set before typing, since the question comes up while the text is being put into the
            // field.
            answer = c.answer;
            // Beeps and messages add up over the whole dialog, so a case is judged by the
            // difference from these starting counts.
            const int beeps = dialog.BeepCount();
            const size_t asked = messages.size();
            Type(dialog, FInLayoutCountCommandsTest::kCountField, c.typed);
            EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kCountField), c.shown) << c.typed;
            EXPECT_EQ(dialog.BeepCount() - beeps, c.beeps) << c.typed;
            EXPECT_EQ(messages.size() - asked, c.questions) << c.typed;
            // The dialog must report the corrected number that it shows, not the one typed: 100
            // for 70000.
            EXPECT_EQ(dynamic_cast<BattutePerSistema&>(dialog).GetMeasuresPerSystem(),
                      QString(c.shown).toInt());
        }
        // Guards front(), which must not be called on an empty vector.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), "Êtes-vous sûr(e) de vouloir insérer plus de 15 mesures?");
        // An emptied count is left as it is, for the confirmation to refuse.
        const int beeps = dialog.BeepCount();
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "");
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kCountField), "");
        EXPECT_EQ(dialog.BeepCount(), beeps);
        // The last valid count, 100 from the final case, stays in force while the field is empty.
        EXPECT_EQ(dynamic_cast<BattutePerSistema&>(dialog).GetMeasuresPerSystem(), 100);
        // The measure fields keep the document's numbers.
        Type(dialog, FInLayoutCountCommandsTest::kToField, "99");
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kToField), "12");
        Click(dialog, ui::kIdCancel);
    });
}

// Both dialogs are left with a changed count in the field, so a command that applied its values in
// spite of Cancel would alter the bytes.
TEST_F(LayoutCountCommandsTest, CancelChangesNothing) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [](DBattutePerSistema& dialog) {
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "2");
        Click(dialog, ui::kIdCancel);
    });
    RunWithDialog<DSistemiPerPagina>(kCmdSystemsPerPage, [](DSistemiPerPagina& dialog) {
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "1");
        Click(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), before);
}

// Four systems at one a page make four pages. The measures stay where they are: still four systems
// of three.
TEST_F(LayoutCountCommandsTest, OneSystemAPageForAllPagesIsOneUndoableStep) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DSistemiPerPagina>(kCmdSystemsPerPage, [](DSistemiPerPagina& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Nb. de systèmes par page");
        // No marked area: all pages, the range at page 1.
        EXPECT_TRUE(dialog.IsItemChecked(FInLayoutCountCommandsTest::kAll));
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kFromField), "1");
        KeepPicture(dialog, "SystemsPerPageDialog");
        Type(dialog, FInLayoutCountCommandsTest::kToField, "9");
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kToField), "2");
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "1");
        // Putting text into the end field leaves "all pages" chosen, whereas focus in a range
        // field of the measures dialog switches to the range.
        EXPECT_TRUE(dynamic_cast<SistemiPagina&>(dialog).IsAllPages());
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(score->GetPageCount(), 4);
    for (Page* page : Children<DocumentPageRel>(score))
        EXPECT_EQ(PageSystemRel::CountSystems(page), 1);
    EXPECT_EQ(Layout(), std::vector<int>(4, 3));
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// The count is worked out from the page instead of being fixed: if six systems fit, the four of
// the score are joined by two new ones of three measures, all on page 1.
TEST_F(LayoutCountCommandsTest, SystemsBuiltToFillTheFirstPageStartWithTheirClefsAndKeys) {
    int32_t tallest = 0;
    for (System* system : Systems())
        tallest = std::max(tallest, system->GetHeight());
    // Guards the division that follows.
    ASSERT_GT(tallest, 0);
    const int fitting = UsablePageHeight(Children<DocumentPageRel>(score).Next()) / tallest;
    const int held = static_cast<int>(Systems().size());
    // Without room for more systems than the score has, the command would build none and the test
    // would prove nothing.
    ASSERT_GT(fitting, held);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DSistemiPerPagina>(kCmdSystemsPerPage, [&](DSistemiPerPagina& dialog) {
        Type(dialog, FInLayoutCountCommandsTest::kCountField, std::to_string(fitting).c_str());
        Click(dialog, FInLayoutCountCommandsTest::kAll);
        Click(dialog, ui::kIdOk);
    });
    // The score's systems and new empty ones modelled on its last fill page 1.
    EXPECT_EQ(score->GetPageCount(), 1);
    EXPECT_EQ(Layout(), std::vector<int>(fitting, 3));
    ExpectSystemStarts();
    const std::vector<uint8_t> after = SavedBytes();
    EXPECT_EQ(ReopenedBytes(after), after);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    // Redo must give the same bytes as the first run, including the systems that the command
    // created and Undo took away.
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), after);
}

TEST_F(LayoutCountCommandsTest, FewerPagesThanThePageShownShowTheLastPage) {
    // The page is turned before the marking, because the marked area belongs to the page shown and
    // sets the range the dialog opens with.
    view->ShowPage(2);
    MarkWholePage(*view);
    RunWithDialog<DSistemiPerPagina>(kCmdSystemsPerPage, [](DSistemiPerPagina& dialog) {
        // A marked area: the range of the page shown.
        EXPECT_TRUE(dialog.IsItemChecked(FInLayoutCountCommandsTest::kRange));
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kFromField), "2");
        EXPECT_EQ(dialog.ItemText(FInLayoutCountCommandsTest::kToField), "2");
        // All four systems go on page 1, so page 2, which the view is showing, disappears.
        Type(dialog, FInLayoutCountCommandsTest::kCountField, "4");
        Click(dialog, FInLayoutCountCommandsTest::kAll);
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(score->GetPageCount(), 1);
    // Checked first, since the next line reads the page through this pointer.
    ASSERT_NE(view->GetPage(), nullptr);
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
}

// The limit is tried from both sides: one system more than fits is refused with a message and no
// change, and exactly the number that fits is accepted.
TEST_F(LayoutCountCommandsTest, SystemsThatDoNotFitOnThePageAreRefusedAndTheMostThatFitAreTaken) {
    int32_t tallest = 0;
    for (System* system : Systems())
        tallest = std::max(tallest, system->GetHeight());
    Page* first = Children<DocumentPageRel>(score).Next();
    ASSERT_GT(tallest, 0);
    // Whole systems of the tallest height, rounded down: a usable height of 3.8 such systems gives
    // 3.
    const int fitting = UsablePageHeight(first) / tallest;
    ASSERT_GE(fitting, 2);
    // Keeps the refused counts honest: 15 has to be too many, and fitting + 1 can then be at most
    // 15.
    ASSERT_LT(fitting, 15);
    const std::vector<uint8_t> before = SavedBytes();
    const struct {
        int count;
        bool allPages;
    } refused[] = {{fitting + 1, true}, {15, true}, {fitting + 1, false}};
    for (const auto& c : refused) {
        // Emptied for each case, so that the comparison below demands exactly one message, the one
        // for this count.
        messages.clear();
        const std::string typed = std::to_string(c.count);
        RunWithDialog<DSistemiPerPagina>(kCmdSystemsPerPage, [&](DSistemiPerPagina& dialog) {
            Type(dialog, FInLayoutCountCommandsTest::kCountField, typed.c_str());
            Click(dialog, c.allPages ? FInLayoutCountCommandsTest::kAll : FInLayoutCountCommandsTest::kRange);
            Click(dialog, ui::kIdOk);
        });
        EXPECT_EQ(messages, (std::vector<std::string>{
                                "Impossible de placer " + typed + " systèmes sur une page : au plus " +
                                std::to_string(fitting) + " tiennent dans sa hauteur."}))
            << typed;
        EXPECT_EQ(SavedBytes(), before) << typed;
        // A refusal must not leave an empty step behind for Undo either.
        EXPECT_FALSE(view->CanUndo()) << typed;
    }
    messages.clear();
    RunWithDialog<DSistemiPerPagina>(kCmdSystemsPerPage, [&](DSistemiPerPagina& dialog) {
        Type(dialog, FInLayoutCountCommandsTest::kCountField, std::to_string(fitting).c_str());
        Click(dialog, FInLayoutCountCommandsTest::kAll);
        Click(dialog, ui::kIdOk);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(score->GetPageCount(), 1);
    // Every system lies above the next one and inside the page's usable height.
    const int32_t end = first->GetTopMargin() + UsablePageHeight(first);
    const std::vector<System*> systems = Systems();
    for (size_t i = 0; i < systems.size(); ++i) {
        const int32_t bottom = systems[i]->GetTop() + systems[i]->GetHeight();
        // Touching is allowed, overlapping is not. The last system has no successor and is
        // measured against the end of the usable height.
        EXPECT_LE(bottom, i + 1 < systems.size() ? systems[i + 1]->GetTop() : end) << i;
    }
}

} // namespace
