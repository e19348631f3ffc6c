// The page, measure, layout, zoom and staff commands of the score and view
// menus, run as the menus run them: each dialog is driven through its
// controls while it runs modally, the document is walked afterwards, Cancel
// changes nothing and one Undo takes the whole command back byte for byte.
// Each dialog is kept as a picture in the artifacts.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/TaskLoad.h"
#include "app/TaskStaff.h"
#include "app/ViewCommands.h"
#include "dialogs/commands/AggiungiBattuta.h"
#include "dialogs/commands/AggiungiPagina.h"
#include "dialogs/commands/DNomiSize.h"
#include "dialogs/commands/ModificaPagina.h"
#include "dialogs/commands/RimuoviBattuta.h"
#include "dialogs/commands/RimuoviPagina.h"
#include "dialogs/commands/SettaggiPentagramma.h"
#include "dialogs/commands/ZoomCustom.h"
#include "dialogs/commands/vaiPagina.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MultiMeasureRests.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kScoreDialogCommandsTestBassClef = 2;
constexpr int kScoreDialogCommandsTestSystemsPerPage = 2;
constexpr int kScoreDialogCommandsTestMeasuresPerSystem = 3;

// A started shell with a score of several pages, two systems of three
// measures a page, on the violin and piano staves, open in a score window.
class ScoreDialogCommandsTest : public ShellFixture {
protected:
    // `more` adds to the built score after the clefs.
    void Open(int pages, const std::function<void(ScoreBuilder&, GraphicPort*)>& more = {}) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QString("pages%1.zun").arg(pages));
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            path, pages, kScoreDialogCommandsTestSystemsPerPage, kScoreDialogCommandsTestMeasuresPerSystem,
            [&more](ScoreBuilder& built, GraphicPort* port) {
                const int systems = int(built.Systems().size());
                for (int system = 0; system < systems; ++system)
                    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                        built.Clef(port, built.MeasuresOf(system).front(), staff,
                                   staff == 2 ? kScoreDialogCommandsTestBassClef : ClafKinds::kTreble);
                if (more) more(built, port);
            }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }

    std::vector<Page*> Pages() {
        std::vector<Page*> pages;
        for (Page* page : Children<DocumentPageRel>(score))
            pages.push_back(page);
        return pages;
    }
    // The document as a whole: sound, its pages numbered 1 .. count in order,
    // its measures numbered on from the first number without a gap.
    void ExpectSound() {
        ASSERT_NE(view->GetPool(), nullptr);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        const std::vector<Page*> pages = Pages();
        EXPECT_EQ(int(pages.size()), score->GetPageCount());
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i]->GetNumber(), int(i + 1));
        const std::vector<Measure*> measures = DocumentMeasures(score);
        for (size_t i = 1; i < measures.size(); ++i)
            EXPECT_EQ(measures[i]->GetNumber(), measures[i - 1]->GetNumber() + 1);
        bool shown = false;
        for (Page* page : pages)
            shown = shown || page == view->GetPage();
        EXPECT_TRUE(shown);
    }
    int MeasureCount() { return int(DocumentMeasures(score).size()); }
    // The systems of each page, in page order.
    std::vector<int> SystemsPerPage() {
        std::vector<int> counts;
        for (Page* page : Pages()) {
            int n = 0;
            for (System* system : Children<PageSystemRel>(page))
                n += system != nullptr;
            counts.push_back(n);
        }
        return counts;
    }

    // Runs a command whose dialog of class D the action drives while it runs.
    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<D>([&] { done = RunCommand(command); }, action));
        ASSERT_TRUE(done);
    }
    static void Type(ui::Dialog& dialog, int id, int value) { dialog.SetItemInt(id, value); }
    // Runs the command's dialog and cancels it after the action; the score
    // stays as it was.
    template <typename D>
    void ExpectCancelChangesNothing(int command, const std::function<void(D&)>& action) {
        const std::vector<uint8_t> before = SavedBytes();
        Page* page = view->GetPage();
        RunWithDialog<D>(command, [&](D& dialog) {
            action(dialog);
            ClickItem(dialog, ui::kIdCancel);
        });
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_EQ(view->GetPage(), page);
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

// ---- pages ----

TEST_F(ScoreDialogCommandsTest, PagesAreAddedBeforeOrAfterAPageInOneUndoableStep) {
    const struct {
        bool after;
        int page, count, shown;
    } cases[] = {{false, 1, 3, 4}, {true, 2, 3, 5}, {false, 2, 1, 3}};
    Open(2);
    for (const auto& c : cases) {
        const std::vector<uint8_t> before = SavedBytes();
        const std::vector<Page*> old = Pages();
        RunWithDialog<DAggiungiPagina>(kCmdAddPages, [&](DAggiungiPagina& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Ajout de pages");
            EXPECT_EQ(dialog.ItemText(DAggiungiPagina::kCountField), "1");
            EXPECT_EQ(dialog.ItemText(DAggiungiPagina::kPageField), "1");
            EXPECT_TRUE(dialog.IsItemChecked(DAggiungiPagina::kBefore));
            Type(dialog, DAggiungiPagina::kCountField, c.count);
            Type(dialog, DAggiungiPagina::kPageField, c.page);
            if (c.after) ClickItem(dialog, DAggiungiPagina::kAfter);
            auto& facade = dynamic_cast<AggiungiPagina&>(dialog);
            EXPECT_EQ(facade.IsAfter(), c.after);
            EXPECT_EQ(facade.GetCount(), c.count);
            KeepDialogPicture(dialog, "ScoreDialogAddPages");
            ClickItem(dialog, ui::kIdOk);
        });
        ExpectSound();
        ASSERT_EQ(score->GetPageCount(), 2 + c.count);
        EXPECT_EQ(view->GetPage()->GetNumber(), c.shown);
        // The old pages keep their order around the new ones.
        const int firstNew = c.after ? c.page + 1 : c.page;
        std::vector<Page*> kept;
        for (Page* page : Pages())
            if (page->GetNumber() < firstNew || page->GetNumber() >= firstNew + c.count) kept.push_back(page);
        EXPECT_EQ(kept, old);
        EXPECT_EQ(DefaultToolbar::Instance()->PageCombo()->count(), 2 + c.count);
        EXPECT_EQ(DefaultToolbar::Instance()->PageCombo()->currentIndex(), c.shown - 1);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
    }
}

// Going to a page only shows it: the connection signs of the pages a command
// added are placed within the command's step, so that drawing those pages
// afterwards stores nothing, and Undo and Redo give back the bytes around it.
TEST_F(ScoreDialogCommandsTest, GoingToTheAddedPagesChangesNothingOfTheStepsAround) {
    Open(2);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DAggiungiPagina>(kCmdAddPages, [](DAggiungiPagina& dialog) {
        Type(dialog, DAggiungiPagina::kCountField, 2);
        ClickItem(dialog, ui::kIdOk);
    });
    const std::vector<uint8_t> after = SavedBytes();
    ASSERT_NE(after, before);
    for (int page = 1; page <= score->GetPageCount(); ++page) {
        RunWithDialog<DvaiPagina>(kCmdGoToPage, [page](DvaiPagina& dialog) {
            Type(dialog, DvaiPagina::kPageField, page);
            ClickItem(dialog, ui::kIdOk);
        });
        EXPECT_EQ(view->GetPage()->GetNumber(), page);
        EXPECT_TRUE(SavedBytes() == after) << "page " << page;
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(SavedBytes() == before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_TRUE(SavedBytes() == after);
}

TEST_F(ScoreDialogCommandsTest, TheAddPagesFieldsKeepTheirBoundsAndCancelChangesNothing) {
    Open(2);
    ExpectCancelChangesNothing<DAggiungiPagina>(kCmdAddPages, [](DAggiungiPagina& dialog) {
        Type(dialog, DAggiungiPagina::kCountField, 31);
        EXPECT_EQ(dialog.ItemText(DAggiungiPagina::kCountField), "30");
        dialog.SetItemText(DAggiungiPagina::kCountField, "");
        EXPECT_EQ(dialog.ItemText(DAggiungiPagina::kCountField), "");
        Type(dialog, DAggiungiPagina::kPageField, 9);
        EXPECT_EQ(dialog.ItemText(DAggiungiPagina::kPageField), "2");
        EXPECT_EQ(dialog.BeepCount(), 2);
        ClickItem(dialog, DAggiungiPagina::kAfter);
    });
}

TEST_F(ScoreDialogCommandsTest, PagesAreRemovedInEitherOrderAndTheWindowKeepsAPage) {
    const struct {
        int from, to, shownBefore, shownAfter;
    } cases[] = {{5, 2, 1, 1}, {2, 3, 3, 1}, {1, 2, 2, 1}, {2, 3, 5, 3}};
    Open(5);
    for (const auto& c : cases) {
        view->ShowPage(int16_t(c.shownBefore));
        const std::vector<uint8_t> before = SavedBytes();
        const std::vector<Page*> old = Pages();
        std::vector<int> numbers;
        for (Page* page : old)
            numbers.push_back(page->GetNumber());
        const int measures = MeasureCount();
        const int count = std::abs(c.to - c.from) + 1;
        RunWithDialog<DRimuoviPagina>(kCmdRemovePages, [&](DRimuoviPagina& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Suppression de pages");
            EXPECT_EQ(dialog.ItemText(DRimuoviPagina::kCountField), "1");
            Type(dialog, DRimuoviPagina::kFromField, c.from);
            Type(dialog, DRimuoviPagina::kToField, c.to);
            EXPECT_EQ(dialog.ItemText(DRimuoviPagina::kCountField), QString::number(count));
            KeepDialogPicture(dialog, "ScoreDialogRemovePages");
            ClickItem(dialog, ui::kIdOk);
        });
        ExpectSound();
        const int low = std::min(c.from, c.to), high = std::max(c.from, c.to);
        std::vector<Page*> kept;
        for (size_t i = 0; i < old.size(); ++i)
            if (numbers[i] < low || numbers[i] > high) kept.push_back(old[i]);
        EXPECT_EQ(Pages(), kept);
        EXPECT_EQ(MeasureCount(), measures - count * kScoreDialogCommandsTestSystemsPerPage *
                                                 kScoreDialogCommandsTestMeasuresPerSystem);
        EXPECT_EQ(DocumentMeasures(score).front()->GetNumber(), 1);
        EXPECT_EQ(view->GetPage()->GetNumber(), c.shownAfter);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
    }
}

TEST_F(ScoreDialogCommandsTest, RemovingEveryPageIsRefusedAndKeepsThePreviousUndo) {
    Open(3);
    const std::vector<uint8_t> original = SavedBytes();
    // A command to undo afterwards.
    RunWithDialog<DAggiungiPagina>(kCmdAddPages,
                                   [](DAggiungiPagina& dialog) { ClickItem(dialog, ui::kIdOk); });
    ASSERT_EQ(score->GetPageCount(), 4);
    const std::vector<uint8_t> added = SavedBytes();
    RunWithDialog<DRimuoviPagina>(kCmdRemovePages, [](DRimuoviPagina& dialog) {
        Type(dialog, DRimuoviPagina::kFromField, 1);
        Type(dialog, DRimuoviPagina::kToField, 4);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Impossible de supprimer toutes les pages!"});
    EXPECT_EQ(SavedBytes(), added);
    ExpectCancelChangesNothing<DRimuoviPagina>(
        kCmdRemovePages, [](DRimuoviPagina& dialog) { Type(dialog, DRimuoviPagina::kToField, 3); });
    // The refusal opened no step: Undo still takes the added page back.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), original);
}

// ---- measures ----

TEST_F(ScoreDialogCommandsTest, MeasuresAreAddedBeforeOrAfterAMeasureInOneUndoableStep) {
    const struct {
        bool before;
        int measure, count;
    } cases[] = {{true, 1, 2}, {false, 6, 3}, {false, 3, 1}, {true, 4, 4}};
    Open(1);
    for (const auto& c : cases) {
        const std::vector<uint8_t> before = SavedBytes();
        const std::vector<Measure*> old = DocumentMeasures(score);
        RunWithDialog<DAggiungiBattuta>(kCmdAddMeasures, [&](DAggiungiBattuta& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Ajout de mesures");
            EXPECT_EQ(dialog.ItemText(DAggiungiBattuta::kCountField), "1");
            EXPECT_EQ(dialog.ItemText(DAggiungiBattuta::kMeasureField), "1");
            EXPECT_TRUE(dialog.IsItemChecked(DAggiungiBattuta::kBefore));
            Type(dialog, DAggiungiBattuta::kCountField, c.count);
            Type(dialog, DAggiungiBattuta::kMeasureField, c.measure);
            if (!c.before) ClickItem(dialog, DAggiungiBattuta::kAfter);
            auto& facade = dynamic_cast<AggiungiBattuta&>(dialog);
            EXPECT_EQ(facade.IsBefore(), c.before);
            EXPECT_EQ(facade.GetMeasure(), c.measure);
            KeepDialogPicture(dialog, "ScoreDialogAddMeasures");
            ClickItem(dialog, ui::kIdOk);
        });
        ExpectSound();
        const std::vector<Measure*> now = DocumentMeasures(score);
        ASSERT_EQ(now.size(), old.size() + size_t(c.count));
        // The old measures keep their order around the new ones.
        const size_t at = size_t(c.before ? c.measure - 1 : c.measure);
        std::vector<Measure*> kept(now.begin(), now.begin() + long(at));
        kept.insert(kept.end(), now.begin() + long(at) + c.count, now.end());
        EXPECT_EQ(kept, old);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
    }
}

TEST_F(ScoreDialogCommandsTest, TheAddMeasuresFieldsKeepTheirBoundsAndCancelChangesNothing) {
    Open(1);
    ExpectCancelChangesNothing<DAggiungiBattuta>(kCmdAddMeasures, [](DAggiungiBattuta& dialog) {
        Type(dialog, DAggiungiBattuta::kCountField, 500);
        EXPECT_EQ(dialog.ItemText(DAggiungiBattuta::kCountField), "500");
        EXPECT_EQ(dialog.BeepCount(), 0);
        // A count the command could not hold is bounded.
        Type(dialog, DAggiungiBattuta::kCountField, 65536);
        EXPECT_EQ(dialog.ItemText(DAggiungiBattuta::kCountField), "1000");
        Type(dialog, DAggiungiBattuta::kCountField, 0);
        EXPECT_EQ(dialog.ItemText(DAggiungiBattuta::kCountField), "1");
        Type(dialog, DAggiungiBattuta::kMeasureField, 50);
        EXPECT_EQ(dialog.ItemText(DAggiungiBattuta::kMeasureField), "6");
        EXPECT_EQ(dialog.BeepCount(), 3);
    });
}

TEST_F(ScoreDialogCommandsTest, MeasuresAreRemovedInEitherOrderInOneUndoableStep) {
    Open(2);
    const std::vector<uint8_t> before = SavedBytes();
    const std::vector<Measure*> old = DocumentMeasures(score);
    RunWithDialog<DRimuoviBattuta>(kCmdRemoveMeasures, [](DRimuoviBattuta& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Suppression de mesures");
        EXPECT_EQ(dialog.ItemText(DRimuoviBattuta::kCountField), "1");
        Type(dialog, MeasureRangeFields::kFromField, 12);
        Type(dialog, MeasureRangeFields::kToField, 9);
        EXPECT_EQ(dialog.ItemText(DRimuoviBattuta::kCountField), "4");
        Type(dialog, MeasureRangeFields::kToField, 50);
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "12");
        EXPECT_EQ(dialog.ItemText(DRimuoviBattuta::kCountField), "1");
        Type(dialog, MeasureRangeFields::kToField, 9);
        KeepDialogPicture(dialog, "ScoreDialogRemoveMeasures");
        ClickItem(dialog, ui::kIdOk);
    });
    ExpectSound();
    std::vector<Measure*> kept(old.begin(), old.begin() + 8);
    EXPECT_EQ(DocumentMeasures(score), kept);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(ScoreDialogCommandsTest, RemovingTheLastPagesMeasuresLeavesTheWindowOnTheNewLastPage) {
    Open(2);
    view->ShowPage(2);
    RunWithDialog<DRimuoviBattuta>(kCmdRemoveMeasures, [](DRimuoviBattuta& dialog) {
        Type(dialog, MeasureRangeFields::kFromField, 7);
        Type(dialog, MeasureRangeFields::kToField, 12);
        ClickItem(dialog, ui::kIdOk);
    });
    ExpectSound();
    EXPECT_EQ(score->GetPageCount(), 1);
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
    EXPECT_EQ(MeasureCount(), 6);
}

TEST_F(ScoreDialogCommandsTest, AMultiMeasureRestCollapsedOverTheShownPageLeavesTheWindowOnALivePage) {
    // Page 1: a multi-measure rest for measures 1 and 2, notes in 3 to 5,
    // empty 6 and 7; page 2: a note in 8 and empty measures 9 to 13.
    Open(2, [](ScoreBuilder& built, GraphicPort* port) {
        ChordSpec note;
        for (Measure* measure : {built.MeasuresOf(0).at(1), built.MeasuresOf(0).at(2),
                                 built.MeasuresOf(1).at(0), built.MeasuresOf(2).at(0)})
            built.Chord(port, measure, note);
        ReplaceWithMultiMeasure(port, nullptr, built.GetDocument(), built.MeasuresOf(0).at(0), 2);
        RenumberMeasures(built.GetDocument());
    });
    ASSERT_EQ(score->GetPageCount(), 2);
    view->ShowPage(2);
    const std::vector<uint8_t> before = SavedBytes();
    // Measure 8 goes: page 2 is left with empty measures only, which join
    // those of page 1 in one multi-measure rest; page 2 goes with them.
    RunWithDialog<DRimuoviBattuta>(kCmdRemoveMeasures, [](DRimuoviBattuta& dialog) {
        Type(dialog, MeasureRangeFields::kFromField, 8);
        Type(dialog, MeasureRangeFields::kToField, 8);
        ClickItem(dialog, ui::kIdOk);
    });
    // Sound, and shown on a page the document still has (the numbers jump
    // over the rests, so the gapless numbering of ExpectSound does not apply).
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    EXPECT_EQ(Pages(), std::vector<Page*>{view->GetPage()});
    EXPECT_EQ(score->GetPageCount(), 1);
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
    std::vector<int32_t> rests;
    for (Measure* measure : DocumentMeasures(score))
        if (auto* rest = dynamic_cast<MultiMeasure*>(measure)) rests.push_back(rest->GetMeasureCount());
    EXPECT_EQ(rests, (std::vector<int32_t>{2, 7}));
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(ScoreDialogCommandsTest, RemovingEveryMeasureIsRefusedAndCancelChangesNothing) {
    Open(1);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DRimuoviBattuta>(kCmdRemoveMeasures, [](DRimuoviBattuta& dialog) {
        Type(dialog, MeasureRangeFields::kToField, 6);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(messages,
              std::vector<std::string>{"Impossible de supprimer toutes les mesures d'un document!"});
    EXPECT_EQ(SavedBytes(), before);
    ExpectCancelChangesNothing<DRimuoviBattuta>(
        kCmdRemoveMeasures, [](DRimuoviBattuta& dialog) { Type(dialog, MeasureRangeFields::kToField, 3); });
}

// ---- page layout ----

TEST_F(ScoreDialogCommandsTest, ThePageLayoutOpensOnTheRecordsFormat) {
    const struct {
        int32_t height, width;
        int radio;
        const char *a, *b;
        bool across;
    } cases[] = {
        {11865, 16791, DModificaPagina::kSeriesA, "4", "4", true},
        {58204, 41196, DModificaPagina::kSeriesB, "4", "2", false},
        {12345, 6789, DModificaPagina::kCustom, "4", "4", false},
    };
    Open(1);
    for (const auto& c : cases) {
        PagePref* record = DocumentPreferencesRel::Get<PagePref>(score);
        record->SetPageHeight(c.height);
        record->SetPageWidth(c.width);
        RunWithDialog<DModificaPagina>(kCmdPageLayout, [&](DModificaPagina& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Modification de mise en page");
            EXPECT_EQ(dialog.CheckedRadioButton(DModificaPagina::kSeriesA, DModificaPagina::kCustom),
                      c.radio);
            EXPECT_EQ(dialog.ItemText(DModificaPagina::kSeriesAField), c.a);
            EXPECT_EQ(dialog.ItemText(DModificaPagina::kSeriesBField), c.b);
            EXPECT_EQ(dialog.Item(DModificaPagina::kAcross).GetState(), c.across);
            EXPECT_EQ(dialog.Item(DModificaPagina::kUpright).GetState(), !c.across);
            EXPECT_EQ(dialog.ItemText(DModificaPagina::kTopField),
                      QString::number(view->GetPage()->GetTopMargin()));
            KeepDialogPicture(dialog, "ScoreDialogPageLayout");
        });
    }
}

TEST_F(ScoreDialogCommandsTest, ThePageLayoutSetsTheMarginsOfEveryPageAndTheFormatInOneStep) {
    Open(2);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DModificaPagina>(kCmdPageLayout, [](DModificaPagina& dialog) {
        Type(dialog, DModificaPagina::kTopField, 1200);
        Type(dialog, DModificaPagina::kBottomField, 1300);
        Type(dialog, DModificaPagina::kLeftField, 900);
        Type(dialog, DModificaPagina::kRightField, 800);
        // The number past the table takes its bound, and chooses its series.
        Type(dialog, DModificaPagina::kSeriesAField, 7);
        EXPECT_EQ(dialog.ItemText(DModificaPagina::kSeriesAField), "5");
        EXPECT_EQ(dialog.BeepCount(), 1);
        Type(dialog, DModificaPagina::kSeriesAField, 3);
        EXPECT_TRUE(dialog.IsItemChecked(DModificaPagina::kSeriesA));
        ClickItem(dialog, DModificaPagina::kAcross);
        auto& facade = dynamic_cast<ModificaPagina&>(dialog);
        EXPECT_EQ(facade.GetPageHeight(), 23730);
        EXPECT_EQ(facade.GetPageWidth(), 33582);
        ClickItem(dialog, ui::kIdOk);
    });
    ExpectSound();
    PagePref* record = DocumentPreferencesRel::Get<PagePref>(score);
    EXPECT_EQ(record->GetPageHeight(), 23730);
    EXPECT_EQ(record->GetPageWidth(), 33582);
    EXPECT_EQ(Document::_pageHeight, 23730);
    for (Page* page : Pages()) {
        EXPECT_EQ(page->GetTopMargin(), 1200);
        EXPECT_EQ(page->GetBottomMargin(), 1300);
        EXPECT_EQ(page->GetLeftMargin(), 900);
        EXPECT_EQ(page->GetRightMargin(), 800);
        for (System* system : Children<PageSystemRel>(page))
            EXPECT_GE(system->GetTop(), 1200);
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// A click on a format's radio button chooses it: of the three, only the
// clicked one shows checked, and OK gives the document that format's size.
TEST_F(ScoreDialogCommandsTest, ThePageLayoutsFormatIsTheRadioButtonClicked) {
    using D = DModificaPagina;
    const struct {
        int radio;
        int32_t height, width;
    } cases[] = {{D::kSeriesB, 29102, 20598}, {D::kCustom, 20000, 15000}, {D::kSeriesA, 16791, 11865}};
    Open(1);
    for (const auto& c : cases) {
        RunWithDialog<D>(kCmdPageLayout, [&](D& dialog) {
            Type(dialog, D::kHeightField, 20000);
            Type(dialog, D::kWidthField, 15000);
            ClickItem(dialog, c.radio);
            for (int radio : {D::kSeriesA, D::kSeriesB, D::kCustom})
                EXPECT_EQ(dialog.IsItemChecked(radio), radio == c.radio) << "clicked " << c.radio;
            ClickItem(dialog, ui::kIdOk);
        });
        PagePref* record = DocumentPreferencesRel::Get<PagePref>(score);
        EXPECT_EQ(record->GetPageHeight(), c.height) << "clicked " << c.radio;
        EXPECT_EQ(record->GetPageWidth(), c.width) << "clicked " << c.radio;
        ExpectSound();
    }
}

// OK on the page layout as it opens spaces the systems of every page at
// even steps down its height and leaves them as they are: each keeps its
// height and its staves where they stand, on the page shown as on the others.
TEST_F(ScoreDialogCommandsTest, ThePageLayoutLeftAsItOpensKeepsEveryStaffWhereItStands) {
    document = static_cast<CZunaWinDoc*>(
        app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun")));
    ASSERT_NE(document, nullptr);
    view = document->ScoreView();
    score = view->WindowZuna::GetDocument();
    ASSERT_GE(Pages().size(), 2u);
    view->ShowPage(2);
    // Per page, system by system: its top (when asked), its height and its staves' tops.
    const auto places = [this](bool tops) {
        std::vector<std::vector<int32_t>> pages;
        for (Page* page : Pages()) {
            std::vector<int32_t> values;
            for (System* system : Children<PageSystemRel>(page)) {
                if (tops) values.push_back(system->GetTop());
                values.push_back(system->GetHeight());
                for (Staff* staff : SystemStaffIterator(system))
                    values.push_back(staff->GetTop());
            }
            pages.push_back(values);
        }
        return pages;
    };
    const auto before = places(false);
    RunWithDialog<DModificaPagina>(kCmdPageLayout,
                                   [](DModificaPagina& dialog) { ClickItem(dialog, ui::kIdOk); });
    EXPECT_EQ(places(false), before);
    // Every page's systems stand at the same even steps.
    const auto after = places(true);
    for (size_t page = 1; page < after.size(); ++page)
        EXPECT_EQ(after[page], after[0]) << "page " << page + 1;
    ExpectSound();
}

TEST_F(ScoreDialogCommandsTest, ThePageLayoutFitsAFittedZoomToTheNewPage) {
    Open(1);
    view->resize(600, 400);
    ASSERT_TRUE(RunCommand(kCmdZoomFitPage));
    const int16_t fitted = view->GetPort()->_zoomRatio;
    RunWithDialog<DModificaPagina>(kCmdPageLayout, [](DModificaPagina& dialog) {
        // A page twice as high fits at about half the zoom.
        Type(dialog, DModificaPagina::kSeriesBField, 1);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(view->GetZoomChoice(), WindowZuna::kChoiceFitPage);
    EXPECT_LT(view->GetPort()->_zoomRatio, fitted);
    EXPECT_GE(view->GetPort()->_zoomRatio, WindowZuna::kMinZoom);
}

// Undo and Redo of a new format give the window the page in force: the
// fitted zoom fits it and the scroll bars span it, so that fitting the page
// once more changes nothing.
TEST_F(ScoreDialogCommandsTest, UndoAndRedoOfAFormatFitTheZoomAndScrollToThePageInForce) {
    Open(1);
    view->resize(600, 400);
    ASSERT_TRUE(RunCommand(kCmdZoomFitPage));
    auto shown = [this] {
        QCoreApplication::processEvents();
        return std::vector<int>{Document::_pageHeight, view->GetPort()->_zoomRatio,
                                view->horizontalScrollBar()->maximum(), view->verticalScrollBar()->maximum()};
    };
    const int32_t formerHeight = Document::_pageHeight;
    RunWithDialog<DModificaPagina>(kCmdPageLayout, [](DModificaPagina& dialog) {
        Type(dialog, DModificaPagina::kSeriesBField, 1);
        ClickItem(dialog, ui::kIdOk);
    });
    const int32_t newHeight = Document::_pageHeight;
    ASSERT_NE(newHeight, formerHeight);
    for (const auto& [command, height] : {std::pair{kCmdEditUndo, formerHeight}, {kCmdEditRedo, newHeight}}) {
        ASSERT_TRUE(RunCommand(command));
        const std::vector<int> rolled = shown();
        EXPECT_EQ(rolled[0], height);
        ASSERT_TRUE(RunCommand(kCmdZoomFitPage));
        EXPECT_EQ(shown(), rolled) << (command == kCmdEditUndo ? "undo" : "redo");
    }
}

TEST_F(ScoreDialogCommandsTest, ThePageLayoutSetsOnlyTheCurrentPageWhenTheSettingIsOff) {
    SetPrefMarginsToAllPages(0);
    Open(2);
    view->ShowPage(2);
    const int16_t firstTop = Pages()[0]->GetTopMargin();
    RunWithDialog<DModificaPagina>(kCmdPageLayout, [](DModificaPagina& dialog) {
        Type(dialog, DModificaPagina::kTopField, 1500);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(Pages()[0]->GetTopMargin(), firstTop);
    EXPECT_EQ(Pages()[1]->GetTopMargin(), 1500);
}

TEST_F(ScoreDialogCommandsTest, ThePageLayoutRefusesMarginsThatLeaveNoRoom) {
    Open(1);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DModificaPagina>(kCmdPageLayout, [this](DModificaPagina& dialog) {
        // Refused when confirmed, with a beep and the margin's bounds; the field keeps what was typed.
        Type(dialog, DModificaPagina::kTopField, 99999);
        EXPECT_EQ(dialog.ItemText(DModificaPagina::kTopField), "99999");
        EXPECT_EQ(dialog.BeepCount(), 0);
        ClickItem(dialog, ui::kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.BeepCount(), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("« haut » : entrez un nombre entier entre 0 et ", 0), 0u) << messages[0];
        // Margins that fit the page, then a size they no longer fit: OK beeps and stays.
        Type(dialog, DModificaPagina::kTopField, 4500);
        Type(dialog, DModificaPagina::kBottomField, 4500);
        Type(dialog, DModificaPagina::kSeriesAField, 5);
        ClickItem(dialog, ui::kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.BeepCount(), 2);
        // A custom height below the minimum is raised when the field is left.
        ClickItem(dialog, DModificaPagina::kCustom);
        Type(dialog, DModificaPagina::kHeightField, 3000);
        dialog.Item(DModificaPagina::kHeightField).SetFocus();
        dialog.Item(DModificaPagina::kWidthField).SetFocus();
        QApplication::processEvents();
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), before);
}

// ---- go to page and zoom ----

TEST_F(ScoreDialogCommandsTest, GoToPageShowsThePageAndCancelKeepsIt) {
    Open(5);
    RunWithDialog<DvaiPagina>(kCmdGoToPage, [](DvaiPagina& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Aller à la page");
        EXPECT_EQ(dialog.ItemText(DvaiPagina::kPageField), "1");
        Type(dialog, DvaiPagina::kPageField, 9);
        EXPECT_EQ(dialog.ItemText(DvaiPagina::kPageField), "5");
        EXPECT_EQ(dialog.BeepCount(), 1);
        EXPECT_EQ(dynamic_cast<vaiPagina&>(dialog).GetPage(), 5);
        KeepDialogPicture(dialog, "ScoreDialogGoToPage");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(view->GetPage()->GetNumber(), 5);
    EXPECT_EQ(DefaultToolbar::Instance()->PageCombo()->currentIndex(), 4);
    ExpectCancelChangesNothing<DvaiPagina>(
        kCmdGoToPage, [](DvaiPagina& dialog) { Type(dialog, DvaiPagina::kPageField, 2); });
}

TEST_F(ScoreDialogCommandsTest, TheCustomZoomIsRefusedOutOfItsBoundsAndSetsTheChoiceByItsValue) {
    Open(1);
    const int16_t zoom = view->GetPort()->_zoomRatio;
    RunWithDialog<DZoom>(kCmdZoomOther, [&](DZoom& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Régler le zoom");
        // The window opens at "100", which draws at 105.
        EXPECT_EQ(dialog.ItemText(DZoom::kZoomField), QString::number(NumberOfZoom(zoom)));
        Type(dialog, DZoom::kZoomField, 10);
        EXPECT_EQ(dialog.ItemText(DZoom::kZoomField), "10");
        // Refused with a beep and the bounds; the field keeps what was typed.
        ClickItem(dialog, ui::kIdOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ItemText(DZoom::kZoomField), "10");
        EXPECT_EQ(dialog.BeepCount(), 1);
        EXPECT_EQ(messages, std::vector<std::string>{"« Zoom » : entrez un nombre entier entre 20 et 400."});
        KeepDialogPicture(dialog, "ScoreDialogZoom");
        Type(dialog, DZoom::kZoomField, 20);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(view->GetPort()->_zoomRatio, 20);
    EXPECT_EQ(view->GetZoomChoice(), WindowZuna::kChoiceCustom);
    // The tool bar's entry "Autre" runs the same dialog.
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<DZoom*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = true;
        Type(*dialog, DZoom::kZoomField, 20);
        ClickItem(*dialog, ui::kIdOk);
    });
    emit DefaultToolbar::Instance()->ZoomCombo()->activated(WindowZuna::kChoiceCustom);
    EXPECT_TRUE(asked);
    EXPECT_EQ(DefaultToolbar::Instance()->ZoomCombo()->currentText(), "Autre");
    // A number typed is read as the tool bar's entries read it (ZoomOfNumber):
    // the number of an entry sets the entry's zoom on screen and selects it,
    // a zoom on screen of an entry selects it too, any other is its own.
    const struct {
        int typed, zoom, choice;
    } cases[] = {{150, 146, 5}, {146, 146, 5}, {50, 42, 2},   {30, 30, 1},
                 {400, 416, 7}, {105, 105, 0}, {100, 105, 0}, {77, 77, WindowZuna::kChoiceCustom}};
    for (const auto& c : cases) {
        RunWithDialog<DZoom>(kCmdZoomOther, [&](DZoom& dialog) {
            Type(dialog, DZoom::kZoomField, c.typed);
            ClickItem(dialog, ui::kIdOk);
        });
        EXPECT_EQ(view->GetPort()->_zoomRatio, c.zoom) << c.typed;
        EXPECT_EQ(view->GetZoomChoice(), c.choice) << c.typed;
        EXPECT_EQ(DefaultToolbar::Instance()->ZoomCombo()->currentIndex(), c.choice) << c.typed;
    }
    EXPECT_EQ(ViewCommands::ChoiceOfZoom(ZoomOfChoice(5)), 5);
    // After a fit the dialog opens on the fitted percentage; Cancel keeps it.
    ASSERT_TRUE(RunCommand(kCmdZoomFitPage));
    int16_t fitted = 0;
    RunWithDialog<DZoom>(kCmdZoomOther, [&](DZoom& dialog) {
        fitted = view->GetPort()->_zoomRatio;
        EXPECT_NE(fitted, 20);
        EXPECT_EQ(dialog.ItemText(DZoom::kZoomField),
                  QString::number(dynamic_cast<ZoomCustom&>(dialog).GetZoom()));
        EXPECT_EQ(dynamic_cast<ZoomCustom&>(dialog).GetZoom(), NumberOfZoom(fitted));
        Type(dialog, DZoom::kZoomField, 200);
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(view->GetZoomChoice(), WindowZuna::kChoiceFitPage);
    // OK on the number it opened on keeps the fitted zoom, a number of an
    // entry's label or not.
    RunWithDialog<DZoom>(kCmdZoomOther, [&](DZoom& dialog) { ClickItem(dialog, ui::kIdOk); });
    EXPECT_EQ(view->GetPort()->_zoomRatio, fitted);
    EXPECT_EQ(view->GetZoomChoice(), ViewCommands::ChoiceOfZoom(fitted));
}

// ---- staff settings ----

// The connections of each system as "kind:first staff top-last staff top".
std::vector<std::vector<std::string>> ConnectionsOf(Document* score) {
    std::vector<std::vector<std::string>> all;
    for (Page* page : Children<DocumentPageRel>(score))
        for (System* system : Children<PageSystemRel>(page)) {
            std::vector<std::string> signs;
            for (Connection* connection : Children<ConnSystemRel>(system)) {
                Staff* first = StaffConnStaffRel::GetStaff(connection->GetFirstConnStaff());
                Staff* last = StaffConnStaffRel::GetStaff(connection->GetLastConnStaff());
                signs.push_back(std::to_string(connection->GetKind()) + ":" +
                                std::to_string(first->GetTop()) + "-" + std::to_string(last->GetTop()));
            }
            all.push_back(signs);
        }
    return all;
}

AllStaff* gOpened = nullptr;
std::string gShown;

// Whether a system holds a connection of the kind ("2:") over one staff.
bool OverOneStaff(const std::vector<std::string>& system, const std::string& kind) {
    return std::any_of(system.begin(), system.end(), [&kind](const std::string& sign) {
        if (sign.rfind(kind, 0) != 0) return false;
        const std::string span = sign.substr(kind.size());
        const size_t dash = span.find('-');
        return span.substr(0, dash) == span.substr(dash + 1);
    });
}

// Every button with the violin, or both staves, selected, then Cancel: the
// document is as it was, byte for byte; nothing changed while the dialog ran.
TEST_F(ScoreDialogCommandsTest, CancelLeavesTheScoreAsItWasWhateverButtonsWerePressed) {
    Open(2);
    const std::vector<uint8_t> before = SavedBytes();
    for (int button : {DSettaggiPentagramma::kConnectLine, DSettaggiPentagramma::kConnectBrace,
                       DSettaggiPentagramma::kConnectBracket, DSettaggiPentagramma::kConnectBracketBrace,
                       DSettaggiPentagramma::kConnectNone})
        for (int lines : {1, 2}) {
            RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
                ui::DialogControl list = dialog.Item(DSettaggiPentagramma::kStaffList);
                for (int line = 0; line < lines; ++line)
                    list.SetSel(line, true);
                ClickItem(dialog, button);
                EXPECT_EQ(SavedBytes(), before) << button << " changed the score while the dialog ran";
                ClickItem(dialog, button);
                ClickItem(dialog, DSettaggiPentagramma::kConnectBrace);
                ClickItem(dialog, ui::kIdCancel);
            });
            EXPECT_EQ(SavedBytes(), before)
                << "Cancel after button " << button << " on " << lines << " lines";
        }
    ExpectSound();
}

TEST_F(ScoreDialogCommandsTest, OkAppliesEveryPressOfTheStaffButtonsAsOneUndoableStep) {
    Open(2);
    const std::vector<uint8_t> before = SavedBytes();
    const auto signsBefore = ConnectionsOf(score);
    RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configurations des portées");
        ui::DialogControl list = dialog.Item(DSettaggiPentagramma::kStaffList);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.ItemText(0), "Violon");
        EXPECT_EQ(list.ItemText(1), "Piano");
        // Without a selection the buttons do nothing.
        ClickItem(dialog, DSettaggiPentagramma::kConnectBrace);
        list.SetSel(0, true);
        list.SetSel(1, true);
        ClickItem(dialog, DSettaggiPentagramma::kConnectBrace);
        KeepDialogPicture(dialog, "ScoreDialogStaffSettings");
        // The bracket and the brace on the violin alone toggle each: the
        // violin's own bracket goes, a brace comes.
        list.SetSel(1, false);
        ClickItem(dialog, DSettaggiPentagramma::kConnectBracketBrace);
        ClickItem(dialog, ui::kIdOk);
    });
    ExpectSound();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/ScoreDialogStaffBracePage.png"));
    const auto signs = ConnectionsOf(score);
    ASSERT_EQ(signs.size(), signsBefore.size());
    for (size_t i = 0; i < signs.size(); ++i) {
        // A brace over both staves came, and one over the violin; the violin's bracket went.
        ASSERT_EQ(signs[i].size(), signsBefore[i].size() + 1);
        ASSERT_TRUE(OverOneStaff(signsBefore[i], "2:"));
        EXPECT_FALSE(OverOneStaff(signs[i], "2:"));
        EXPECT_TRUE(OverOneStaff(signs[i], "1:"));
        for (const std::string& sign : signsBefore[i])
            if (!OverOneStaff({sign}, "2:")) {
                EXPECT_NE(std::find(signs[i].begin(), signs[i].end(), sign), signs[i].end());
            }
    }
    const std::vector<uint8_t> after = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), after);

    // A button toggles: the same press twice leaves the connections as they were.
    RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
        ui::DialogControl list = dialog.Item(DSettaggiPentagramma::kStaffList);
        list.SetSel(0, true);
        list.SetSel(1, true);
        ClickItem(dialog, DSettaggiPentagramma::kConnectLine);
        ClickItem(dialog, DSettaggiPentagramma::kConnectLine);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(ConnectionsOf(score), signs);
}

// The fifth button (two unjoined staves) takes away every connection lying
// on the selected staves; a connection reaching beyond them stays.
TEST_F(ScoreDialogCommandsTest, TheUnjoinedStavesButtonTakesTheConnectionsOffTheSelectedStaves) {
    Open(2);
    const auto signsBefore = ConnectionsOf(score);
    // The piano alone: its own signs go, the violin's and those over both stay.
    RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
        dialog.Item(DSettaggiPentagramma::kStaffList).SetSel(1, true);
        ClickItem(dialog, DSettaggiPentagramma::kConnectNone);
        ClickItem(dialog, ui::kIdOk);
    });
    ExpectSound();
    const auto pianoless = ConnectionsOf(score);
    ASSERT_EQ(pianoless.size(), signsBefore.size());
    for (size_t i = 0; i < pianoless.size(); ++i) {
        EXPECT_LT(pianoless[i].size(), signsBefore[i].size()) << "system " << i;
        EXPECT_TRUE(OverOneStaff(pianoless[i], "2:")) << "the violin's bracket went too";
    }
    // Both staves: no connection is left.
    RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
        ui::DialogControl list = dialog.Item(DSettaggiPentagramma::kStaffList);
        list.SetSel(0, true);
        list.SetSel(1, true);
        ClickItem(dialog, DSettaggiPentagramma::kConnectNone);
        ClickItem(dialog, ui::kIdOk);
    });
    ExpectSound();
    for (const std::vector<std::string>& system : ConnectionsOf(score))
        EXPECT_TRUE(system.empty());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(ConnectionsOf(score), pianoless);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    // Pressed again where nothing is joined, it changes nothing and opens no
    // step: Undo still takes back the previous press.
    RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
        dialog.Item(DSettaggiPentagramma::kStaffList).SetSel(0, true);
        ClickItem(dialog, DSettaggiPentagramma::kConnectNone);
        ClickItem(dialog, ui::kIdOk);
    });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(ConnectionsOf(score), pianoless);
}

TEST_F(ScoreDialogCommandsTest, ADoubleClickAsksTheStaffAttributesAndShowsTheNewName) {
    Open(1);
    const std::vector<uint8_t> before = SavedBytes();
    DSettaggiPentagramma::SetStaffAttributesOpener(
        [](Document*, AllStaff* group, const NomiSizeValues* shown, NomiSizeValues& values) {
            gOpened = group;
            gShown = shown ? shown->name : std::string("(none)");
            values = NomiSizeValues{};
            return true;
        });
    RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
        auto* list = qobject_cast<QListWidget*>(dialog.Item(DSettaggiPentagramma::kStaffList).Widget());
        ASSERT_NE(list, nullptr);
        // A double click that names no line does nothing.
        list->setCurrentRow(-1);
        emit list->itemDoubleClicked(nullptr);
        EXPECT_EQ(gOpened, nullptr);
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
        ASSERT_NE(gOpened, nullptr);
        EXPECT_EQ(gOpened, dialog.StaffGroups()[1]);
        // Nothing asked for yet: the dialog opens on what the score holds.
        EXPECT_EQ(gShown, std::string(dialog.StaffGroups()[1]->GetName()));
        // The staff is to lose its name: the line reads "Sans titre"; the
        // score keeps it while the dialog runs.
        EXPECT_EQ(list->item(1)->text(), "Sans titre");
        EXPECT_EQ(list->item(0)->text(), "Violon");
        EXPECT_EQ(SavedBytes(), before);
        // A second double click starts from what the first one gave.
        emit list->itemDoubleClicked(list->item(1));
        EXPECT_EQ(gShown, "");
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), before);
    DSettaggiPentagramma::SetStaffAttributesOpener(&TaskStaff::AskGroupAttributes);
    gOpened = nullptr;
}

// A staff renamed in "Attributs de portée" and joined by a brace: OK applies
// both as one step that one Undo takes back; Cancel keeps the score as it was.
TEST_F(ScoreDialogCommandsTest, ADoubleClickRenamesTheStaffWithTheDialogsOtherChangesInOneStep) {
    Open(1);
    const std::vector<uint8_t> before = SavedBytes();
    AllStaff* violin = nullptr;
    for (int answer : {ui::kIdCancel, ui::kIdOk}) {
        RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
            violin = dialog.StaffGroups()[0];
            auto* list = qobject_cast<QListWidget*>(dialog.Item(DSettaggiPentagramma::kStaffList).Widget());
            ASSERT_NE(list, nullptr);
            bool renamed = false;
            QTimer::singleShot(0, [&] {
                auto* attributes = qobject_cast<DNomiSize*>(QApplication::activeModalWidget());
                ASSERT_NE(attributes, nullptr);
                attributes->SetItemText(DNomiSize::kNameField, QString::fromUtf8("Flûte"));
                renamed = true;
                ClickItem(*attributes, ui::kIdOk);
            });
            list->setCurrentRow(0);
            emit list->itemDoubleClicked(list->item(0));
            EXPECT_TRUE(renamed);
            EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Flûte"));
            list->item(0)->setSelected(true);
            list->item(1)->setSelected(true);
            ClickItem(dialog, DSettaggiPentagramma::kConnectBrace);
            EXPECT_EQ(SavedBytes(), before);
            ClickItem(dialog, answer);
        });
        ExpectSound();
        if (answer == ui::kIdCancel) {
            EXPECT_EQ(SavedBytes(), before);
        }
    }
    ASSERT_NE(violin, nullptr);
    EXPECT_EQ(violin->GetName(), "Fl\xFBte"); // the 8-bit code page
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// In one session, a staff's attributes open on what the changes asked for
// before them make of it: after a size given to every staff from the first
// line, the second opens at that size with the box ticked, and its OK keeps
// the size for both instead of taking the first change back.
TEST_F(ScoreDialogCommandsTest, TheSecondStaffsAttributesOpenOnWhatTheFirstOneAskedForEveryStaff) {
    Open(1);
    constexpr int kAskedSize = 150;
    const auto askAttributes = [](DSettaggiPentagramma& dialog, int line,
                                  const std::function<void(DNomiSize&)>& action) {
        auto* list = qobject_cast<QListWidget*>(dialog.Item(DSettaggiPentagramma::kStaffList).Widget());
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(line);
        EXPECT_TRUE(
            DriveModalDialog<DNomiSize>([&] { emit list->itemDoubleClicked(list->item(line)); }, action));
    };
    RunWithDialog<DSettaggiPentagramma>(kCmdStaffSetup, [&](DSettaggiPentagramma& dialog) {
        askAttributes(dialog, 0, [&](DNomiSize& attributes) {
            attributes.SetItemText(DNomiSize::kSizeField, QString::number(kAskedSize));
            ClickItem(attributes, DNomiSize::kSameSize);
            ClickItem(attributes, ui::kIdOk);
        });
        askAttributes(dialog, 1, [&](DNomiSize& attributes) {
            EXPECT_EQ(attributes.ItemText(DNomiSize::kSizeField), QString::number(kAskedSize));
            EXPECT_TRUE(attributes.IsItemChecked(DNomiSize::kSameSize));
            EXPECT_FALSE(attributes.IsItemChecked(DNomiSize::kSameDistance));
            ClickItem(attributes, ui::kIdOk);
        });
        ClickItem(dialog, ui::kIdOk);
    });
    ExpectSound();
    for (Page* page : Pages())
        for (System* system : Children<PageSystemRel>(page))
            for (Staff* staff : SystemStaffIterator(system))
                EXPECT_EQ(staff->GetLineSpace(), kAskedSize) << "staff " << staff->GetNumber();
}

} // namespace

// A window fitted to its page keeps one fit: after "Mise en page" changes the
// format, and after Undo and Redo of it, the page stands at the zoom that
// choosing the fit again gives, not at a fit of the area the bars leave now.
TEST_F(ScoreDialogCommandsTest, AFittedWindowFitsANewPageFormatAsTheFitChoiceDoes) {
    Open(1);
    for (int16_t choice : {WindowZuna::kChoiceFitPage, WindowZuna::kChoiceFitWidth}) {
        SCOPED_TRACE(choice);
        view->resize(600, 400);
        view->ApplyZoomChoice(choice);
        const auto chosenAgain = [&] {
            const int16_t shown = view->GetPort()->_zoomRatio;
            view->ApplyZoomChoice(choice);
            const int16_t chosen = view->GetPort()->_zoomRatio;
            EXPECT_EQ(shown, chosen);
        };
        RunWithDialog<DModificaPagina>(kCmdPageLayout, [](DModificaPagina& dialog) {
            ClickItem(dialog, DModificaPagina::kSeriesB);
            ClickItem(dialog, ui::kIdOk);
        });
        chosenAgain();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        chosenAgain();
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        chosenAgain();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}
