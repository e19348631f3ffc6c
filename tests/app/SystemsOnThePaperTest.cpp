// A system's ink stays on the paper, and clear of the next system's, at
// every door that makes a system grow, through the started program on the
// project's duo (its first system at the top margin, no titles): a quarter
// clicked with the note tool high over the violin printed its head and
// ledger lines above the paper's top edge; the bass clef clicked on the
// violin's opening clef moved a quarter written on the staff's top line six
// line spaces up, over the edge; a quarter clicked by the paper's bottom edge
// under the piano's lower staff, or below the paper, hung its head past the
// bottom edge (the click below the paper wrote a note some fifty octaves
// down, its stem longer than the page). Each page is read back as a
// musician reads the print (support/PageInk): nothing off the paper, no
// system's ink in the next one's; one Undo gives the layout back. A file
// written with a chord far over the first system's top staff, its system at
// the top margin, opens with the system moved onto the paper.
#include "EngravedScore.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/SymbolAtPoint.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace systems_on_paper {

// Where a click lands: the first measure's middle of a system's staff, at a
// page y given from the staff's top line or from the paper's edge.
enum class Height { kOverTopLine, kOnTopLine, kAtPaperBottom, kUnderThePaper };

struct GrowthCase {
    const char* name;
    size_t system; // of the first page, from 0
    size_t staff;  // of the system, from 0
    Height height;
    bool bassClef; // then the bass clef clicked on the staff's opening clef
};

// Page units over the violin's top line where the high quarter is clicked,
// near the paper's top edge.
constexpr int32_t kOverTheStaff = 470;
// Page units from the paper's bottom edge where the low quarter is clicked:
// its head's lower half reaches past it.
constexpr int32_t kByTheBottomEdge = 10;
// Page units under the paper's bottom edge where a click lands in the grey.
constexpr int32_t kUnderTheEdge = 300;

class SystemsOnThePaperTest : public ShellFixture, public ::testing::WithParamInterface<GrowthCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"), QSize(900, 1300));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    Document* Score() { return view->WindowZuna::GetDocument(); }
    System* SystemAt(size_t index) {
        std::vector<System*> systems;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            systems.push_back(system);
        return index < systems.size() ? systems[index] : nullptr;
    }
    MeasureStaff* FirstCell(System* system, size_t staff) {
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        size_t index = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            if (index++ == staff) return cell;
        return nullptr;
    }

    // The page y the case clicks at.
    int32_t ClickY(System* system, Staff* staff, Height height) {
        const int32_t topLine = system->GetTop() + staff->GetTop();
        switch (height) {
        case Height::kOverTopLine:
            return topLine - kOverTheStaff;
        case Height::kOnTopLine:
            return topLine;
        case Height::kAtPaperBottom:
            return Document::_pageHeight - kByTheBottomEdge;
        case Height::kUnderThePaper:
            return Document::_pageHeight + kUnderTheEdge;
        }
        return topLine;
    }

    // A quarter clicked with the note tool in the first measure of the
    // case's staff, at the case's height.
    void ClickQuarter(const GrowthCase& c) {
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolQuarterNote));
        System* system = SystemAt(c.system);
        ASSERT_NE(system, nullptr);
        MeasureStaff* cell = FirstCell(system, c.staff);
        ASSERT_NE(cell, nullptr);
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        const int32_t x = view->GetPage()->GetLeftMargin() + measure->GetLeft() + measure->GetWidth() / 2;
        PressAndRelease(view->viewport(),
                        QPointF(PageToDevice(view, x, ClickY(system, cell->GetStaff(), c.height))));
        view->UpdateNow();
    }

    // The view's pixel that lies on the clef by the clef palette's own hit test.
    QPoint PixelOnClef(System* system, Claf* clef) {
        Page* page = view->GetPage();
        const SystemCrd crd(Score(), page, system);
        for (int py = 0; py < view->viewport()->height(); py += 2)
            for (int px = 0; px < view->viewport()->width() / 3; px += 2) {
                int32_t h = px + view->HorizontalPosition() * view->HorizontalStep();
                int32_t v = py + view->VerticalPosition() * view->VerticalStep();
                view->GetPort()->ScaleFromDevice(h);
                view->GetPort()->ScaleFromDevice(v);
                ClafCrd found;
                if (FindClefAt(view->GetPort(), crd, found, h - page->GetLeftMargin(),
                               v - system->GetTop()) == clef)
                    return QPoint(px, py);
            }
        return QPoint(-1, -1);
    }

    // The bass clef clicked on the opening clef of the case's staff.
    void ClickBassClef(const GrowthCase& c) {
        ASSERT_TRUE(RunCommand(kCmdPaletteClefs));
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kClefs), kCmdToolBassClef));
        System* system = SystemAt(c.system);
        StaticClaf* clef = nullptr;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(FirstCell(system, c.staff)))
            if (auto* found = dynamic_cast<StaticClaf*>(symbol)) clef = found;
        ASSERT_NE(clef, nullptr);
        const QPoint at = PixelOnClef(system, clef);
        ASSERT_GE(at.x(), 0);
        PressAndRelease(view->viewport(), QPointF(at));
        view->UpdateNow();
    }

    // The faults of the drawn pages that concern the systems' room: ink off
    // the paper, a system's ink reaching into the next one's.
    std::vector<std::string> RoomFaults(const std::string& label) {
        std::vector<std::string> concerned;
        for (const std::string& fault : ScoreInkFaults(Score(), label))
            if (fault.find("off the paper") != std::string::npos ||
                fault.find("the ink of system") != std::string::npos)
                concerned.push_back(fault);
        return concerned;
    }

    std::vector<int32_t> SystemTops() {
        std::vector<int32_t> tops;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            tops.push_back(system->GetTop());
        return tops;
    }

    CZunaWinView* view = nullptr;
};

TEST_P(SystemsOnThePaperTest, TheGrownSystemKeepsItsInkOnThePaper) {
    const GrowthCase& c = GetParam();
    ASSERT_EQ(RoomFaults("opened, "), std::vector<std::string>{});
    std::vector<int32_t> before = SystemTops();
    ClickQuarter(c);
    if (c.bassClef) {
        ASSERT_EQ(RoomFaults("the quarter clicked, "), std::vector<std::string>{});
        before = SystemTops();
        ClickBassClef(c);
    }
    EXPECT_EQ(RoomFaults(std::string(c.name) + ", "), std::vector<std::string>{});
    EXPECT_NE(SystemTops(), before) << "a system moves to keep the note's ink on the paper";
    // One Undo takes the click and the systems' move back together.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SystemTops(), before);
}

// The staves of each system of the page, from its top: their tops.
std::vector<std::vector<int32_t>> StaffTops(Page* page) {
    std::vector<std::vector<int32_t>> tops;
    for (System* system : Children<PageSystemRel>(page)) {
        tops.emplace_back();
        for (Staff* staff : SystemStaffIterator(system))
            tops.back().push_back(staff->GetTop());
    }
    return tops;
}

// "Centrage automatique > Portées" spreads the staves of each system over
// its share of the page: with a quarter clicked under the paper into the
// piano's lower staff (its stem reaching far down, its system moved up to
// keep it on the paper), the spread systems ran past the paper's bottom edge.
// The staves spread over the room the ink leaves them.
using SpreadStavesOnThePaperTest = SystemsOnThePaperTest;

TEST_F(SpreadStavesOnThePaperTest, TheSpreadStavesKeepTheInkOnThePaper) {
    ClickQuarter(GrowthCase{"QuarterUnderThePaper", 1, 2, Height::kUnderThePaper, false});
    ASSERT_EQ(RoomFaults("the quarter clicked, "), std::vector<std::string>{});
    const std::vector<std::vector<int32_t>> stood = StaffTops(view->GetPage());
    ASSERT_TRUE(RunCommand(kCmdCenterStaves));
    view->UpdateNow();
    EXPECT_EQ(RoomFaults("the staves spread, "), std::vector<std::string>{});
    // The staves still spread where the page has room.
    const std::vector<std::vector<int32_t>> spread = StaffTops(view->GetPage());
    ASSERT_EQ(spread.size(), stood.size());
    EXPECT_GT(spread.front().back(), stood.front().back());
}

// The staff step of the chord the file holds: some eleven line spaces over
// the violin's top line, above the paper's edge from the top margin.
constexpr int16_t kFarOverTheStaff = 31;

TEST_F(ShellFixture, AFileWithInkOverThePaperOpensWithItsSystemOnThePaper) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("high.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 2, 2, [](ScoreBuilder& score, GraphicPort* port) {
        ChordSpec chord;
        chord.steps = {kFarOverTheStaff};
        chord.direction = 0;
        score.Chord(port, score.MeasuresOf(0).at(0), chord);
    }));
    CZunaWinView* view = OpenShownScore(path, QSize(900, 1300));
    ASSERT_NE(view, nullptr);
    std::vector<std::string> off;
    for (const std::string& fault : ScoreInkFaults(view->WindowZuna::GetDocument(), "opened, "))
        if (fault.find("off the paper") != std::string::npos) off.push_back(fault);
    EXPECT_EQ(off, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Doors, SystemsOnThePaperTest,
    ::testing::Values(GrowthCase{"QuarterOverTheViolin", 0, 0, Height::kOverTopLine, false},
                      GrowthCase{"BassClefUnderAQuarter", 0, 0, Height::kOnTopLine, true},
                      GrowthCase{"QuarterByTheBottomEdge", 1, 2, Height::kAtPaperBottom, false},
                      GrowthCase{"QuarterUnderThePaper", 1, 2, Height::kUnderThePaper, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace systems_on_paper
