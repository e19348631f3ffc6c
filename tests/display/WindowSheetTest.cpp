/*
 * Checks how a WindowSheet divides a page into cells, files objects in them, and uses the cells to
 * find, select and draw objects. Filing decides the rest: a hit test looks at the objects of the
 * cell that owns the point, a region selection goes through the cells in order, and a removal
 * marks the cells the object was in. The current voice of the sheet governs both what can be hit
 * and which objects are drawn grey. Drawing is checked through the calls that the port records, so
 * no image is needed.
 */
#include "display/WindowSheet.h"
#include "SheetPatch.h"
#include "display/DrawPatchElement.h"
#include "display/DrawnSpannerSets.h"
#include "display/SelectionIterator.h"
#include "store/Globals.h"
#include "support/RecordingPort.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 10 by 10 sheet over a page of 1000 by 1000 units: cells of 100 by 100,
// cell (column i, row j) at index 10 (i − 1) + (j − 1). The port maps one page
// unit to one pixel.
class WindowSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        JoinSheetPatchKinds();
        ClearMarkSets();
        port._zoomRatio = 100;
    }

    std::vector<int> CellsListing(DrawPatch* object) const {
        std::vector<int> cells;
        for (int i = 0; i < sheet.CellCount(); ++i)
            if (sheet.Cell(i).Lists(object)) cells.push_back(i);
        return cells;
    }
    // Other port calls are left out, so the expected logs hold only the pen colours and the lines,
    // in the order they were made. A patch shows as a line whose first argument is its id.
    std::vector<std::string> PenAndLines() const {
        std::vector<std::string> log;
        for (const PortCall& call : port.Calls())
            if (call.name == "SetPenColor" || call.name == "DrawLine") log.push_back(call.ToString());
        return log;
    }

    RecordingPort port{1, 1};
    WindowSheet sheet{&port, 1000, 1000, 10, 10};
};

const std::string kBlack = "SetPenColor(0)";
const std::string kGrey = "SetPenColor(7895160)";

TEST_F(WindowSheetTest, CellsTileThePageColumnByColumnWithTruncatedEdges) {
    WindowSheet odd(&port, 1005, 1000, 10, 10);
    // Each edge is the page width times the column number, divided by ten and cut to a whole unit:
    // 1005 * 2 / 10 gives 201 and 1005 * 3 / 10 gives 301. Columns are therefore 100 or 101 units
    // wide, and each ends where the next begins, with no gap.
    const int lefts[] = {0, 100, 201, 301, 402, 502, 603, 703, 804, 904};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(odd.Cell(i * 10).rectangle.left, lefts[i]) << "column " << i + 1;
        EXPECT_EQ(odd.Cell(i * 10 + 9).rectangle.right, i == 9 ? 1005 : lefts[i + 1]);
    }
    EXPECT_EQ(odd.Cell(1).rectangle, (Rect{0, 100, 100, 200}));
}

struct FilingCase {
    const char* name;
    std::vector<Rect> rects;
    std::vector<int> cells;
};

// An object is filed in every cell its ink may reach: its rectangles grown by
// three device pixels (here three page units).
TEST_F(WindowSheetTest, ObjectsAreFiledWhereTheirInkMayReach) {
    // Right edges are exclusive: 97 grows to 100 and stays in the first column, while 98 grows to
    // 101 and enters the second. A top of 102 grows back to 99 and reaches the first row. The
    // empty rectangle is filed nowhere, although growing it would give it a width of six, so
    // emptiness has to be judged before the growth. In the last case two rectangles fall in cell
    // 0, which still appears once.
    const FilingCase cases[] = {
        {"inside one cell", {{10, 10, 50, 50}}, {0}},
        {"its ink short of a column border", {{10, 10, 97, 50}}, {0}},
        {"its ink reaching over a column border", {{10, 10, 98, 50}}, {0, 10}},
        {"its ink reaching back over a row border", {{10, 102, 50, 150}}, {0, 1}},
        {"across a column border", {{90, 10, 110, 50}}, {0, 10}},
        {"across a row border", {{10, 90, 50, 110}}, {0, 1}},
        {"reaching outside the page", {{-50, -50, 10, 10}}, {0}},
        {"wholly outside the page", {{1010, 0, 1100, 50}}, {}},
        {"empty rectangle", {{50, 50, 50, 80}}, {}},
        {"two rectangles, one shared cell",
         {{10, 10, 20, 20}, {310, 10, 320, 20}, {15, 15, 30, 30}},
         {0, 30}},
    };
    int id = 0;
    for (const FilingCase& c : cases) {
        SheetPatch patch(++id, c.rects);
        sheet.Insert(nullptr, &patch, false);
        EXPECT_EQ(CellsListing(&patch), c.cells) << c.name;
        for (int cell : c.cells)
            EXPECT_EQ(sheet.Cell(cell).dirty, 1) << c.name;
        // The patch lives for one pass of the loop and the sheet for all of them, so it is taken
        // out before it goes out of scope.
        sheet.Remove(&patch, false, false);
        EXPECT_FALSE(sheet.Contains(&patch)) << c.name;
    }
}

TEST_F(WindowSheetTest, InsertFilesOnceAndRemoveMarksTheCellsItLeft) {
    SheetPatch patch(1, {{90, 10, 110, 50}});
    sheet.Insert(nullptr, &patch, true);
    sheet.Insert(nullptr, &patch, true);
    EXPECT_EQ(sheet.Cell(0).entries.size(), 1u);
    EXPECT_EQ(sheet.Cell(0).dirty, 0);
    // The second insertion adds no entry but does draw again, hence two lines for one filed
    // object. Having been drawn at once, the object leaves its cell unmarked.
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 2u);

    sheet.Remove(&patch, true, true);
    EXPECT_EQ(sheet.Cell(0).dirty, 1);
    EXPECT_EQ(sheet.Cell(10).dirty, 1);
    EXPECT_EQ(sheet.Cell(1).dirty, 0);
    std::vector<std::string> log = PenAndLines();
    // Removal with drawing paints the object over in white and then sets the pen back to black, so
    // that later drawing does not inherit the white.
    std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"SetPenColor(16777215)", "DrawLine(1,0,0,0)", kBlack}));
}

struct HitCaseInWindowSheetTest {
    int16_t currentVoice;
    int32_t h, v;
    int exclude;  // id of the object to skip, 0 for none
    int expected; // id of the object hit, 0 for none
};

TEST_F(WindowSheetTest, HitTestTakesTheFirstObjectOfAnAllowedVoice) {
    SheetPatch voice1(1, {{10, 10, 150, 50}}, 1);
    SheetPatch noVoice(2, {{10, 10, 50, 50}}, 0);
    SheetPatch voice2(3, {{10, 60, 50, 90}}, 2);
    for (SheetPatch* p : {&voice1, &noVoice, &voice2})
        sheet.Insert(nullptr, p, false);
    // The ids serve as indexes here, with a null at 0, so that 0 in a case means both nothing
    // excluded and nothing hit.
    SheetPatch* byId[] = {nullptr, &voice1, &noVoice, &voice2};

    // An object of voice 0 can be hit whatever the current voice is, and current voice 0 lets
    // every object be hit. At 20,20 both the first and the second patch match; the first wins by
    // being filed first, and the second is found when voice 2 is current or the first is excluded.
    const HitCaseInWindowSheetTest cases[] = {
        {0, 20, 20, 0, 1},  {1, 20, 20, 0, 1}, {2, 20, 20, 0, 2}, // another voice cannot be hit
        {0, 20, 20, 1, 2},                                        // excluded
        {0, 120, 20, 0, 1},                                       // in the second cell of the object
        {0, 100, 20, 0, 1},                                       // on a column border
        {0, 20, 100, 0, 0},                                       // on a row border, outside it
        {1, 20, 70, 0, 0},  {2, 20, 70, 0, 3},                    // voice 2 only for voice 0 or 2
        {0, 60, 70, 0, 0},                                        // nothing there
    };
    for (const HitCaseInWindowSheetTest& c : cases) {
        sheet.SetCurrentVoice(c.currentVoice);
        EXPECT_EQ(sheet.HitTest(c.h, c.v, byId[c.exclude]), byId[c.expected])
            << "voice " << c.currentVoice << " at " << c.h << "," << c.v;
    }
}

// One cell owns each point of the page: a point on the border between two
// cells, or where four meet, hits what lies across it, on grids whose cell
// edges fall on whole units and on grids whose edges are truncated (the
// minuet's A4 page).
TEST_F(WindowSheetTest, APointOnEveryCellBorderHitsTheObjectAcrossIt) {
    const struct { int32_t width, height; } pages[] = {{1000, 1000}, {1005, 997}, {11865, 16791}};
    for (const auto& page : pages) {
        WindowSheet grid(&port, page.width, page.height, 10, 10);
        // One unit larger than the page on each side, so it covers every point tried and a miss
        // can only come from the choice of cell.
        SheetPatch all(1, {{-1, -1, page.width + 1, page.height + 1}});
        grid.Insert(nullptr, &all, false);
        for (int i = 0; i < grid.CellCount(); ++i) {
            const Rect& cell = grid.Cell(i).rectangle;
            const int32_t middleH = (cell.left + cell.right) / 2, middleV = (cell.top + cell.bottom) / 2;
            // The points lie on the left and top edges, which belong to the cell, and one unit
            // inside the right and bottom edges, which belong to the next cell.
            for (Point at : {Point{cell.left, middleV}, Point{middleH, cell.top}, Point{cell.left, cell.top},
                             Point{cell.right - 1, middleV}, Point{middleH, cell.bottom - 1}}) {
                EXPECT_EQ(grid.HitTest(at.h, at.v, nullptr), &all)
                    << page.width << " by " << page.height << ", cell " << i << " at " << at.h << "," << at.v;
                int owners = 0;
                // Counting over the whole grid catches both faults at a border: 0 would mean a gap
                // between cells and 2 an overlap.
                for (int j = 0; j < grid.CellCount(); ++j)
                    owners += grid.Cell(j).Owns(at.h, at.v);
                EXPECT_EQ(owners, 1) << "at " << at.h << "," << at.v;
            }
        }
        grid.Remove(&all, false, false);
    }
}

std::vector<DrawPatch*> ObjectsOf(Selection selection) {
    std::vector<DrawPatch*> objects;
    // The cast is unchecked, so this helper suits only selections whose elements are
    // DrawPatchElements, as those of SelectInRegion are.
    for (ListElem* element : SelectionIterator(selection))
        objects.push_back(static_cast<DrawPatchElement*>(element)->GetDrawPatch());
    return objects;
}

TEST_F(WindowSheetTest, SelectInRegionCollectsEachMeetingObjectOnceInCellOrder) {
    SheetPatch wide(1, {{150, 10, 250, 50}, {10, 10, 40, 40}}); // cells 0, 10, 20
    SheetPatch small(2, {{60, 60, 80, 80}});                    // cell 0, outside the region
    SheetPatch near(3, {{110, 20, 130, 30}});                   // cell 10
    SheetPatch far(4, {{700, 700, 800, 800}});
    // The near patch is filed before the wide one, yet the wide one is expected first because it
    // is met in cell 0 and the near one only in cell 10. The wide one is listed in cell 10 too and
    // must not be collected again there.
    for (SheetPatch* p : {&near, &wide, &small, &far})
        sheet.Insert(nullptr, p, false);

    WRegion* region = port.NewRegion();
    Point topLeft{0, 0}, bottomRight{200, 50};
    port.RectRegion(region, &topLeft, &bottomRight);
    EXPECT_EQ(ObjectsOf(sheet.SelectInRegion(region)), (std::vector<DrawPatch*>{&wide, &near}));
    delete region;

    EXPECT_FALSE(sheet.SelectInRegion(nullptr).IsNotEmpty());
}

struct PenCase {
    int16_t currentVoice;
    int16_t objectVoice;
    std::string pen;
};

TEST_F(WindowSheetTest, InsertionDrawsObjectsOfOtherVoicesGrey) {
    const PenCase cases[] = {
        {2, 1, kGrey},
        {2, 2, kBlack},
        {2, 0, kBlack},
        {0, 1, kBlack},
    };
    for (const PenCase& c : cases) {
        sheet.SetCurrentVoice(c.currentVoice);
        // Cleared after the voice is set, since changing the voice can itself draw, and only the
        // calls of the insertion are to be compared.
        port.Clear();
        SheetPatch patch(9, {{10, 10, 20, 20}}, c.objectVoice);
        sheet.Insert(nullptr, &patch, true);
        // Grey needs two voices that are both other than 0 and differ from each other. The pen
        // ends black in every case, even when it was black already.
        EXPECT_EQ(PenAndLines(), (std::vector<std::string>{c.pen, "DrawLine(9,0,0,0)", kBlack}))
            << "voice " << c.objectVoice << " with " << c.currentVoice << " current";
        sheet.Remove(&patch, false, false);
    }
}

TEST_F(WindowSheetTest, ChoosingNoVoiceRedrawsTheGreyObjectsBlack) {
    SheetPatch voice1(1, {{10, 10, 20, 20}}, 1);
    SheetPatch voice2(2, {{30, 10, 40, 20}}, 2);
    SheetPatch noVoice(3, {{50, 10, 60, 20}}, 0);
    for (SheetPatch* p : {&voice1, &voice2, &noVoice})
        sheet.Insert(nullptr, p, false);

    sheet.SetCurrentVoice(2);
    // Choosing voice 2 redraws the object of voice 1 in grey and that of voice 2 in black; the
    // object without a voice is not touched. Going back to voice 0 redraws only the first, the one
    // that was grey.
    EXPECT_EQ(PenAndLines(),
              (std::vector<std::string>{kGrey, "DrawLine(1,0,0,0)", kBlack, "DrawLine(2,0,0,0)", kBlack}));
    port.Clear();
    sheet.SetCurrentVoice(0);
    EXPECT_EQ(PenAndLines(), (std::vector<std::string>{kBlack, "DrawLine(1,0,0,0)", kBlack}));
    EXPECT_EQ(sheet.CurrentVoice(), 0);
}

TEST_F(WindowSheetTest, EmptyClipIsRefused) {
    sheet.SetClip(gdi::Region(gdi::IntRect{0, 0, 10, 10}));
    // The refused call runs in a child process, so its failure ends neither this test nor the
    // others.
    EXPECT_DEATH(
        sheet.SetClip(gdi::Region()),
        AssertionText("CombineRgn(_clipRgn, newClipRgn, NULL, RGN_COPY)!=NULLREGION", "NewWindowSheet", 173));
}

TEST_F(WindowSheetTest, NullObjectIsRefused) {
    EXPECT_DEATH(sheet.Insert(nullptr, nullptr, false), AssertionText("0", "NewWindowSheet", 195));
}

} // namespace
