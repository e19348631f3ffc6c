// The graphics palette's tools on a drawn page: lines by two clicks and in
// chains, rectangles and ellipses pulled out with the button held or made by
// two clicks, all as undoable steps, and pending first points that never
// outlive an edit in between.
#include "GraphicWindow.h"
#include "display/WindowSheet.h"
#include "model/notes/Pause.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"

#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <gtest/gtest.h>

namespace {

class GraphicToolsTest : public GraphicWindowTest {};

constexpr int16_t kLine = 1, kRect = 2, kEllipse = 3, kRoundRect = 4;

TEST_F(GraphicToolsTest, TwoClicksMakeALineAndAThirdClickStartsAnother) {
    const Point a = AtMeasurePoint(0, 0, 0, 100, 0), b = AtMeasurePoint(0, 1, 0, 500, 2000);
    Tool(kLine, a);
    EXPECT_TRUE(On<Linea>(0, 0).empty());
    Tool(kLine, b);
    ASSERT_EQ(On<Linea>(0, 0).size(), 1u);
    Linea* line = On<Linea>(0, 0).front();
    // Both points stand against the first measure staff: the end lies past its bar line.
    EXPECT_NEAR(line->GetStart().h, 100, 2);
    EXPECT_EQ(line->GetStart().v, 0);
    EXPECT_GT(line->GetEnd().h, 1000);
    EXPECT_NEAR(line->GetEnd().v, 2000, 10);
    EXPECT_EQ(line->GetSpecialKind(), Linea::kPlain);
    EXPECT_EQ(line->GetThickness(), 1);
    EXPECT_EQ(line->GetLineType(), GraphicObj::kSolid);
    EXPECT_EQ(Holders(Linea::kGlyphName), 1);
    EXPECT_TRUE(window->GetSheet()->Contains(line));
    Tool(kLine, AtMeasurePoint(0, 0, 0, 600, 0));
    EXPECT_EQ(On<Linea>(0, 0).size(), 1u);
    // The start click changed nothing and kept the line's undo.
    window->Undo();
    EXPECT_TRUE(On<Linea>(0, 0).empty());
    EXPECT_EQ(Holders(Linea::kGlyphName), 0);
}

TEST_F(GraphicToolsTest, ShiftOnTheEndClicksChainsSegmentsUntilAClickWithoutShift) {
    Tool(kLine, AtMeasurePoint(0, 0, 0, 100, 0));
    for (int32_t x : {300, 500, 700})
        Tool(kLine, AtMeasurePoint(0, 0, 0, x, 1000), true);
    EXPECT_EQ(On<Linea>(0, 0).size(), 3u);
    // The first click without Shift starts afresh and draws nothing.
    Tool(kLine, AtMeasurePoint(0, 0, 0, 900, 0));
    EXPECT_EQ(On<Linea>(0, 0).size(), 3u);
    Tool(kLine, AtMeasurePoint(0, 0, 0, 950, 3000));
    EXPECT_EQ(On<Linea>(0, 0).size(), 4u);
}

TEST_F(GraphicToolsTest, APendingStartDiesWithAnEditUndoOrAToolChange) {
    struct Case {
        const char* what;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"another edit", [this] { InStep([this] { violinRest->SetHidden(!violinRest->IsHidden()); }); }},
        {"undo", [this] { window->Undo(); }},
        {"another tool", [] { SetPaletteToolItem(kRect), SetPaletteToolItem(kLine); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = On<Linea>(0, 0).size();
        Tool(kLine, AtMeasurePoint(0, 0, 0, 100, 0));
        c.between();
        Tool(kLine, AtMeasurePoint(0, 0, 0, 600, 0));
        EXPECT_EQ(On<Linea>(0, 0).size(), before);
        GraphicTools::ResetAll();
    }
}

TEST_F(GraphicToolsTest, ARectanglePulledOutIsOneUndoStepAndAClickAloneLeavesNothing) {
    const Point at = AtMeasurePoint(0, 0, 0, 200, 0);
    Tool(kRect, at);
    ASSERT_NE(DragSession::Active(), nullptr);
    DragSession::Release();
    EXPECT_TRUE(On<QuadratoObj>(0, 0).empty());

    Pull(kRect, at, 400, 300);
    ASSERT_EQ(On<QuadratoObj>(0, 0).size(), 1u);
    QuadratoObj* rect = On<QuadratoObj>(0, 0).front();
    EXPECT_FALSE(rect->IsRounded());
    EXPECT_LT(rect->GetCorner1().h, rect->GetCorner2().h);
    EXPECT_LT(rect->GetCorner1().v, rect->GetCorner2().v);
    window->Undo();
    EXPECT_TRUE(On<QuadratoObj>(0, 0).empty());
    window->Redo();
    EXPECT_EQ(On<QuadratoObj>(0, 0).size(), 1u);
}

TEST_F(GraphicToolsTest, ABandPulledUpAndLeftIsKeptWithItsCornersInOrder) {
    const Point at = AtMeasurePoint(0, 0, 0, 700, 3000);
    Pull(kRoundRect, at, -500, -400);
    ASSERT_EQ(On<QuadratoObj>(0, 0).size(), 1u);
    QuadratoObj* rect = On<QuadratoObj>(0, 0).front();
    EXPECT_TRUE(rect->IsRounded());
    EXPECT_LT(rect->GetCorner1().h, rect->GetCorner2().h);
    EXPECT_LT(rect->GetCorner1().v, rect->GetCorner2().v);
}

TEST_F(GraphicToolsTest, ShiftClicksMakeAnEllipseAndLeaveTheRectangleToolsStartAlone) {
    const Point a = AtMeasurePoint(0, 0, 0, 800, 3000), b = AtMeasurePoint(0, 0, 0, 200, -1000);
    Tool(kRect, AtMeasurePoint(0, 0, 0, 100, 0), true); // a pending rectangle start
    Tool(kEllipse, a, true);
    EXPECT_EQ(DragSession::Active(), nullptr);
    Tool(kEllipse, b);
    ASSERT_EQ(On<Cerchio>(0, 0).size(), 1u);
    Cerchio* ellipse = On<Cerchio>(0, 0).front();
    // Stored in order although the second click lies left of and above the first.
    EXPECT_LT(ellipse->GetCorner1().h, ellipse->GetCorner2().h);
    EXPECT_LT(ellipse->GetCorner1().v, ellipse->GetCorner2().v);
    EXPECT_TRUE(On<QuadratoObj>(0, 0).empty());
    // The rectangle tool's start was an edit ago: its next click starts afresh.
    Tool(kRect, AtMeasurePoint(0, 0, 0, 600, 2000), true);
    Tool(kRect, AtMeasurePoint(0, 0, 0, 900, 4000));
    EXPECT_EQ(On<QuadratoObj>(0, 0).size(), 1u);
}

TEST_F(GraphicToolsTest, TheEraserDeletesALineAndGivesItsGlyphBack) {
    Tool(kLine, AtMeasurePoint(0, 0, 0, 100, 0));
    Tool(kLine, AtMeasurePoint(0, 0, 0, 900, 0));
    ASSERT_EQ(On<Linea>(0, 0).size(), 1u);
    Linea* line = On<Linea>(0, 0).front();
    const Point on = MiddleOf(line);
    ASSERT_NE(on.h, 0);
    ToolbarState::Install({[] { return int32_t(ToolbarState::kEraserMode); }, [] { return voiceShown; },
                           [] { return voiceShown == 1; }});
    ClickDispatcher::Instance()->DispatchPageClick(on.h, on.v, window->GetPort());
    EXPECT_TRUE(On<Linea>(0, 0).empty());
    EXPECT_EQ(Holders(Linea::kGlyphName), 0);
}

} // namespace
