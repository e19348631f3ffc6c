// The edit handles of ties, slurs and tuplets shown in the running shell over
// a score whose tie, slur and tuplet run over the page break: a handle is
// drawn only on the page where its symbol ends up being shown.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/WindowSheet.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "display/handles/TieValueCP.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/QuadratoObj.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/TieLinks.h"
#include "tools/drag/graphics/CompositeObjCP.h"
#include "tools/drag/graphics/QuadratoCP.h"
#include "tools/drag/handles/TaskControlPoint.h"

#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

class ShownHandlesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("over-the-break.zun");
        // Two pages of one system of two measures; a tie from the first
        // page's last measure to the second page's first.
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 2, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
            ChordSpec spec;
            spec.x = 800;
            ChordSymbol* before = score.Chord(port, score.MeasuresOf(0).at(1), spec);
            spec.x = 200;
            ChordSymbol* after = score.Chord(port, score.MeasuresOf(1).at(0), spec);
            LinkTie(before->FirstStem()->FirstNote(), after->FirstStem()->FirstNote());
            // A slur over the same break, two points on each page.
            MeasureStaff* a = score.MeasureStaffAt(score.MeasuresOf(0).at(1), 0);
            MeasureStaff* b = score.MeasureStaffAt(score.MeasuresOf(1).at(0), 0);
            auto* slur = new Slur(300, -1000, 700, -2500, 200, -2500, 600, -1000, a, a, b, b, 10);
            for (MeasureStaff* cell : {a, b}) {
                auto* mark = new MarkSlur();
                MeasureStaffMeasStaffSymRel::Link(cell, mark);
                SlurMarkSlurRel::Link(slur, mark);
            }
            // A tuplet of the two tied chords, drawn from its first on the first page.
            Irregular* tuplet = Irregular::Create(3, 2);
            const std::pair<ChordSymbol*, Measure*> members[] = {{before, score.MeasuresOf(0).at(1)},
                                                                 {after, score.MeasuresOf(1).at(0)}};
            for (const auto& [member, measure] : members) {
                VoiceSymbol* symbol = AsVoiceSymbol(ChordNoteRel::GetChord(member->FirstStem()->FirstNote()));
                auto* mark = new MarkIrreg(symbol, measure);
                MarkIrregIrregRel::Link(tuplet, mark);
                VoiceSymbolAttributeRel::Link(symbol, mark);
            }
        }));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(QSize(1000, 1400));
        view->UpdateNow();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        ClearShownHandleKinds();
        ShellFixture::TearDown();
    }
    TieValueCP* TieHandle() {
        TieValueCP* found = nullptr;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
            if (!found) found = dynamic_cast<TieValueCP*>(handle);
        });
        return found;
    }

    // Whether each point of the window's slur handle set is filed in the sheet.
    std::vector<bool> SlurPointsFiled() {
        std::vector<bool> filed;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
            if (auto* set = dynamic_cast<SlurAllCP*>(handle))
                for (SlurCP* point : set->Points())
                    filed.push_back(view->GetSheet()->Contains(point));
        });
        return filed;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_F(ShownHandlesTest, ATieEndingOnTheNextPageHasAHandleThatIsDrawnOnlyThere) {
    ASSERT_TRUE(RunCommand(kCmdHandlesTies));
    TieValueCP* handle = TieHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(view->GetSheet()->Contains(handle));
    view->ShowPage(2);
    QCoreApplication::processEvents();
    handle = TieHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(view->GetSheet()->Contains(handle));
}

TEST_F(ShownHandlesTest, ASlurOverThePageBreakHasOneSetWhosePointsAreDrawnOnTheirOwnPage) {
    ASSERT_TRUE(RunCommand(kCmdHandlesSlurs));
    ASSERT_TRUE(RunCommand(kCmdHandlesSlurs));
    ASSERT_TRUE(RunCommand(kCmdHandlesSlurs));
    EXPECT_EQ(SlurPointsFiled(), (std::vector<bool>{true, true, false, false}));
    view->ShowPage(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(SlurPointsFiled(), (std::vector<bool>{false, false, true, true}));
}

// The tuplet's handles stand where it is drawn, on the page of its first
// chord; the page after the break shows none of them.
TEST_F(ShownHandlesTest, ATupletOverThePageBreakHasHandlesOnlyOnThePageItIsDrawnOn) {
    const auto tupletPointsFiled = [this] {
        int filed = 0, sets = 0;
        WindowZuna::ControlPointRing::ForEach(view->GetControlPoints(), [&](ControlPoint* handle) {
            if (auto* set = dynamic_cast<IrregularCP*>(handle)) {
                ++sets;
                for (IrregCP* point : set->Points())
                    filed += view->GetSheet()->Contains(point);
            }
        });
        return std::pair{sets, filed};
    };
    ASSERT_TRUE(RunCommand(kCmdHandlesTuplets));
    EXPECT_EQ(tupletPointsFiled(), std::pair(1, IrregCP::kNumber + 1));
    view->ShowPage(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(tupletPointsFiled(), std::pair(0, 0));
}

// A rectangle alone in a group: the group's centre handle and the
// rectangle's stand on one spot. With groups shown before rectangles, a
// press there takes the group, and still does after the page is redrawn.
TEST_F(ShownHandlesTest, TheGroupHandleOverARectangleCentreIsStillTheOneTakenAfterARedraw) {
    const QString path = folder.filePath("grouped-rectangle.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort*) {
        MeasureStaff* cell = score.MeasureStaffAt(score.MeasuresOf(0).at(0), 0);
        auto* rectangle = new QuadratoObj(200, 1000, 600, 3000, 0);
        MeasureStaffMeasStaffSymRel::InsertOrdered(cell, rectangle);
        auto* group = new CompositeObj();
        group->AddMember(rectangle);
        MeasureStaffMeasStaffSymRel::InsertOrdered(cell, group);
    }));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    CZunaWinView* grouped = document->ScoreView();
    ASSERT_NE(grouped, nullptr);
    grouped->resize(QSize(1000, 1400));
    grouped->UpdateNow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(RunCommand(kCmdHandlesGroups));
    ASSERT_TRUE(RunCommand(kCmdHandlesRectangles));
    auto takenAtTheCentre = [grouped]() -> DrawPatch* {
        Rect square{0, 0, 0, 0};
        WindowZuna::ControlPointRing::ForEach(grouped->GetControlPoints(), [&](ControlPoint* handle) {
            if (auto* centre = dynamic_cast<QuadratoCP*>(handle); centre && centre->GetFlag() == 2)
                square = centre->GetBounds(grouped->GetPort());
        });
        return grouped->GetSheet()->HitTestHandle((square.left + square.right) / 2,
                                                  (square.top + square.bottom) / 2);
    };
    EXPECT_NE(dynamic_cast<CompositeObjCP*>(takenAtTheCentre()), nullptr);
    grouped->ShowPage(1);
    QCoreApplication::processEvents();
    EXPECT_NE(dynamic_cast<CompositeObjCP*>(takenAtTheCentre()), nullptr);
}

} // namespace
