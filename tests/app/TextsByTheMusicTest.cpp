// A page text that stands by the music follows its system when a layout
// command moves the systems, through the started program on the score of
// every attached symbol: "D.C. al Fine", written under the last system of
// page 2, kept its place on the page while "Mise en page", "Nb. de systèmes
// par page", "Nb. de mesures par système", "Ajouter > Mesures" and
// "Centrage automatique" moved
// the systems, and printed across the piano's staves and measure numbers
// (in the score and in the piano's part, whose dealing moved them too). The
// text moves with its system, by as much, onto the system's page; each page
// is read back as a musician reads the print (support/PageInk): no page text
// meets the music or leaves the paper. The titles stay where they are.
#include "EngravedScore.h"
#include "ModalDialog.h"
#include "PartExtractingShell.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/marks/PageText.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "resources/CommandIds.h"
#include "support/AttachedSymbolsScore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace texts_by_the_music {

constexpr int kPianoLine = 1; // the extraction dialog's line of the piano
constexpr int16_t kPageOfTheText = 2;

struct LayoutCase {
    const char* name;
    int command;
    bool dialog; // the command opens a dialog, confirmed as it shows
    bool part;   // run in the piano's part
};

// Where a page text stands against the systems: the system and page it
// stands by, the staff of that system it goes with (the one nearest it: a
// text under the system goes with the last staff, which moves down where the
// staves move apart for the ink between them), and how far under that
// staff's top line its first baseline lies.
struct Standing {
    const System* system = nullptr;
    const Staff* staff = nullptr;
    const Page* page = nullptr;
    int32_t under = 0;
    bool operator==(const Standing&) const = default;
};

class TextsByTheMusicTest : public PartExtractingShell, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("attached.zun");
        ASSERT_TRUE(WriteAttachedSymbolsScore(path));
        view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
    }

    // Runs the case's command, its dialog (if any) confirmed with OK as it shows.
    void RunConfirmed(const LayoutCase& c) {
        bool confirmed = !c.dialog;
        if (c.dialog)
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                static_cast<QAbstractButton*>(dialog->Item(ui::kIdOk).Widget())->click();
                confirmed = true;
            });
        ASSERT_TRUE(RunCommand(c.command));
        EXPECT_TRUE(confirmed) << c.name;
    }

    PageText* TextOf(const std::string& words) {
        for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
            for (PageText* text : Children<PagePageTextRel>(page))
                if (std::string(text->GetText()) == words) return text;
        return nullptr;
    }

    // Whether the text's ink reaches the paper's bottom edge.
    bool AtPaperEdge(PageText* text) {
        BorrowedDeviceContext bracket(*view);
        const Rect ink = text->PageRect(view->GetPort());
        return !ink.EmptyRect() && ink.bottom >= Document::_pageHeight;
    }

    // The page y of the text's first baseline.
    static int32_t BaselineOf(PageText* text) {
        Point at;
        text->GetPosition(at);
        return at.v + PagePageTextRel::GetPage(text)->GetTopMargin();
    }

    // The staff whose lines lie nearest the text's first baseline, its
    // system, and how far under the staff's top line the text stands.
    static Standing StandingOf(PageText* text) {
        Standing standing;
        Page* page = PagePageTextRel::GetPage(text);
        const int32_t y = BaselineOf(text);
        int64_t nearest = INT64_MAX;
        for (System* system : Children<PageSystemRel>(page))
            for (Staff* staff : SystemStaffIterator(system)) {
                const int32_t top = system->GetTop() + staff->GetTop();
                const int32_t bottom = system->GetTop() + staff->GetBottom();
                const int64_t away = y < top ? int64_t(top) - y : y > bottom ? int64_t(y) - bottom : 0;
                if (away < nearest) {
                    nearest = away;
                    standing = Standing{system, staff, page, y - top};
                }
            }
        return standing;
    }

    // Where the text stands against the given staff of the system now.
    static Standing StandingBy(PageText* text, const System* system, const Staff* staff) {
        Page* page = PagePageTextRel::GetPage(text);
        return Standing{system, staff, page, BaselineOf(text) - system->GetTop() - staff->GetTop()};
    }

    // The drawn pages' faults that a page text takes part in.
    std::vector<std::string> TextFaults(const std::string& label) {
        std::vector<std::string> concerned;
        for (const std::string& fault : ScoreInkFaults(view->WindowZuna::GetDocument(), label))
            if (fault.find("PageText") != std::string::npos) concerned.push_back(fault);
        return concerned;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_P(TextsByTheMusicTest, ThePageTextByTheMusicGoesWithItsSystem) {
    const LayoutCase& c = GetParam();
    if (c.part) {
        ASSERT_TRUE(Extract(kPianoLine, folder.filePath("piano.zun")));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        view = opened->ScoreView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(TextFaults("extracted, "), std::vector<std::string>{});
    } else {
        view->ShowPage(kPageOfTheText);
    }
    PageText* title = TextOf("Esquisse");
    PageText* text = TextOf("D.C. al Fine");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(text, nullptr);
    view->ShowPage(PagePageTextRel::GetPage(text)->GetNumber());
    ASSERT_EQ(TextFaults("before, "), std::vector<std::string>{});
    Point titleAt;
    title->GetPosition(titleAt);
    const Standing before = StandingOf(text);

    ASSERT_NE(before.system, nullptr);

    RunConfirmed(c);
    EXPECT_EQ(TextFaults(std::string(c.name) + ", "), std::vector<std::string>{});
    // The text stands as far from its staff as before, on the system's page.
    const Standing after = StandingBy(text, before.system, before.staff);
    EXPECT_EQ(after.page, PageSystemRel::GetPage(const_cast<System*>(before.system)));
    // Where its staff moved it down to the paper's bottom edge, it is kept on
    // the paper (PageText::KeepOnPaper), higher under the staff.
    if (AtPaperEdge(text))
        EXPECT_LE(after.under, before.under);
    else
        EXPECT_EQ(after.under, before.under);
    Point titleNow;
    title->GetPosition(titleNow);
    EXPECT_EQ(titleNow.v, titleAt.v) << "the title stays";
}

INSTANTIATE_TEST_SUITE_P(Commands, TextsByTheMusicTest,
                         ::testing::Values(LayoutCase{"CentreSystems", kCmdCenterSystems, false, false},
                                           LayoutCase{"CentreStaves", kCmdCenterStaves, false, false},
                                           LayoutCase{"PageLayout", kCmdPageLayout, true, false},
                                           LayoutCase{"SystemsPerPage", kCmdSystemsPerPage, true, false},
                                           LayoutCase{"MeasuresPerSystem", kCmdMeasuresPerSystem, true,
                                                      false},
                                           LayoutCase{"AddMeasures", kCmdAddMeasures, true, false},
                                           LayoutCase{"PartPageLayout", kCmdPageLayout, true, true},
                                           LayoutCase{"PartSystemsPerPage", kCmdSystemsPerPage, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace texts_by_the_music
