// The pages of a score dealt anew by the layout commands, run with their
// dialogs driven through the controls: every page keeps the number of
// systems it is set to hold, however many measures are added; a page the
// dealing leaves without music gives its free texts to the page before it
// instead of taking them with it; systems grown taller by a staff size or
// distance go on to the next pages instead of running into each other.
#include "MarkedPage.h"
#include "StructureCommandShell.h"
#include "app/TaskStaff.h"
#include "dialogs/commands/BattutePerSistema.h"
#include "dialogs/commands/DNomiSize.h"
#include "model/marks/PageText.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/ui/ChildFrame.h"

#include <string>
#include <vector>

namespace {

using FInReflowedPagesTest = LayoutCountFields;

// The systems each page holds, in order.
std::vector<int> HeldSystems(Document* score) {
    std::vector<int> held;
    for (Page* page : Children<DocumentPageRel>(score))
        held.push_back(PageSystemRel::CountSystems(page));
    return held;
}

class ReflowedPagesTest : public StructureCommandShell {};

// One page of two systems of three measures, then three measures added at
// the end five times: each new system goes where the last page has room for
// it, so the pages hold two systems each, the last what is left.
TEST_F(ReflowedPagesTest, PagesKeepTheirSystemsThroughEveryAddition) {
    for (int added = 0; added < 5; ++added)
        AddMeasures(false, int(LastMeasureNumber(score)), 3);
    EXPECT_EQ(HeldSystems(score), (std::vector<int>{2, 2, 2, 1}));
    for (Page* page : Children<DocumentPageRel>(score))
        EXPECT_EQ(page->GetSystemCount(), 2) << "page " << page->GetNumber();
}

// Two pages of two systems; "D.C. al Fine" written on page 2.
class EmptiedPageTextTest : public StructureCommandShell {
protected:
    int PageCount() const override { return 2; }
    void Change(ScoreBuilder& built, GraphicPort* port) override {
        built.Text(port, built.PageAt(1), kWords, "Times New Roman", 12, 2, kTextX, kTextY);
    }

    // The free texts of every page, as "page: words at x,y".
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (Page* page : Children<DocumentPageRel>(score))
            for (PageText* text : Children<PagePageTextRel>(page)) {
                Point at;
                text->GetPosition(at);
                texts.push_back(std::to_string(page->GetNumber()) + ": " + std::string(text->GetText()) +
                                " at " + std::to_string(at.h) + "," + std::to_string(at.v));
            }
        return texts;
    }

    static constexpr const char* kWords = "D.C. al Fine";
    static constexpr int32_t kTextX = 4000;
    static constexpr int32_t kTextY = 9000;
};

// The two commands that empty page 2: six measures a system for all
// systems, and the removal of its measures 7 to 12. The page goes; its text
// stays with the music, on page 1, where it stood on its own page, and
// saving and reopening keeps it there. One Undo brings page 2 back with it.
TEST_F(EmptiedPageTextTest, ATextOfAnEmptiedPageStaysWithTheMusic) {
    const auto sixMeasuresASystem = [this] {
        RunWithDialog<DBattutePerSistema>(kCmdMeasuresPerSystem, [](DBattutePerSistema& dialog) {
            dialog.SetItemText(FInReflowedPagesTest::kCountField, "6");
            Click(dialog, FInReflowedPagesTest::kAll);
            Click(dialog, ui::kIdOk);
        });
    };
    const struct {
        const char* command;
        std::function<void()> run;
    } cases[] = {
        {"six measures a system", sixMeasuresASystem},
        {"measures 7 to 12 removed", [this] { RemoveMeasures(7, 12); }},
    };
    const std::vector<std::string> before = {"2: D.C. al Fine at 4000,9000"};
    ASSERT_EQ(Texts(), before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::vector<uint8_t> bytes = SavedBytes();
        c.run();
        EXPECT_EQ(score->GetPageCount(), 1);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"1: D.C. al Fine at 4000,9000"}));
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_EQ(ReopenedBytes(after), after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), bytes);
        EXPECT_EQ(Texts(), before);
    }
}

// The example scores with their staves made larger or set farther apart
// for every staff through "Attributs de portée": no system of a page runs
// into the next or off the page, and every system keeps its measures.
class GrownSystemsTest : public ShellFixture {
protected:
    // "system k of page p: top..bottom" where a system meets the next or leaves the page.
    static std::vector<std::string> Overlaps(Document* score) {
        std::vector<std::string> faults;
        for (Page* page : Children<DocumentPageRel>(score)) {
            const int32_t bottom = Document::_pageHeight - page->GetBottomMargin();
            int32_t reached = page->GetTopMargin();
            int index = 0;
            for (System* system : Children<PageSystemRel>(page)) {
                ++index;
                const int32_t end = system->GetTop() + system->GetHeight();
                if (system->GetTop() < reached || end > bottom)
                    faults.push_back("system " + std::to_string(index) + " of page " +
                                     std::to_string(page->GetNumber()) + ": " +
                                     std::to_string(system->GetTop()) + ".." + std::to_string(end));
                reached = end;
            }
        }
        return faults;
    }
    static std::vector<int> MeasuresOfSystems(Document* score) {
        std::vector<int> counts;
        for (Page* page : Children<DocumentPageRel>(score))
            for (System* system : Children<PageSystemRel>(page))
                counts.push_back(SystemMeasureRel::CountMeasures(system));
        return counts;
    }
};

TEST_F(GrownSystemsTest, SystemsThatNoLongerFitGoToTheNextPage) {
    const struct {
        const char* file;
        const char* size;
        const char* distance;
        bool sameSize;
    } cases[] = {
        {"duo-four-pages.zun", "100", "4000", false},
        {"minuet-in-g.zun", "500", "500", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/") + c.file);
        ASSERT_NE(view, nullptr);
        Document* score = view->WindowZuna::GetDocument();
        const std::vector<int> measures = MeasuresOfSystems(score);
        const int pages = score->GetPageCount();
        const std::vector<uint8_t> before = SavedBytes();
        System* first = PageSystemRel::FirstSystem(score);
        TaskStaff::SetStaffDialogContext(score, view, Children<SystemStaffRel>(first).Next()->GetAllStaff());
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DNomiSize*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            dialog->SetItemText(DNomiSize::kSizeField, c.size);
            dialog->SetItemText(DNomiSize::kDistanceField, c.distance);
            if (c.sameSize)
                static_cast<QAbstractButton*>(dialog->Item(DNomiSize::kSameSize).Widget())->click();
            static_cast<QAbstractButton*>(dialog->Item(DNomiSize::kSameDistance).Widget())->click();
            static_cast<QAbstractButton*>(dialog->Item(ui::kIdOk).Widget())->click();
        });
        EXPECT_TRUE(TaskStaff::OpenStaffAttributesDialog(false));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Overlaps(score).empty()) << ::testing::PrintToString(Overlaps(score));
        EXPECT_EQ(MeasuresOfSystems(score), measures);
        EXPECT_GT(score->GetPageCount(), pages);
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_EQ(ReopenedBytes(after), after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

} // namespace
