#include "PageWorld.h"

#include "display/ConnectionLayout.h"
#include "display/DrawnSpannerSets.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/structure/contexts/ConnectionDrawContext.h"
#include "model/structure/contexts/MultiStaffDrawContext.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "support/RecordingPort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The calls that put ink on the page: drawing calls made while the pen is not
// white (erasing by drawing again in white is left out); or, with `erased`,
// only the calls made in white.
std::vector<std::string> InkCalls(const RecordingPort& port, bool erased = false) {
    static const std::set<std::string> drawing{
        "DrawLine",  "DrawDashedLine", "DrawString", "DrawChar",     "FrameRect",      "FillRect",
        "FrameOval", "FillOval",       "DrawBezier", "PaintPolygon", "FrameRoundRect", "DrawPathOutline"};
    std::vector<std::string> ink;
    long long pen = 0;
    for (const PortCall& call : port.Calls()) {
        if (call.name == "SetPenColor") pen = call.args.at(0);
        if (drawing.count(call.name) && (pen == WhiteColor) == erased) ink.push_back(call.ToString());
    }
    return ink;
}

class PagePasses : public PageWorld {
protected:
    // Draws page 1 into a new sheet through the recording port.
    void DrawPageOne() {
        sheet = std::make_unique<WindowSheet>(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(page1);
        SetDrawContext(&port, doc, page1, sheet.get());
        port.Clear();
        DrawPage();
    }

    // What the objects draw one by one, in the order given.
    std::vector<std::string> InkOf(const std::vector<DrawPatch*>& objects) {
        RecordingPort alone;
        for (DrawPatch* object : objects)
            object->Draw(&alone, page1, false);
        return InkCalls(alone);
    }

    RecordingPort port;
    std::unique_ptr<WindowSheet> sheet;
};

// The frame first, then system by system the staves before the measures, then
// per system its connection and its two names: every object drawn once.
TEST_F(PagePasses, DrawPageDrawsEveryStructureObjectOnceInPassOrder) {
    gShowMargins = 1;
    DrawPageOne();
    std::vector<std::string> ink = InkCalls(port);

    std::vector<DrawPatch*> order;
    for (int i : {0, 1}) {
        const SystemParts& s = systems[i];
        order.insert(order.end(), {AsStaff(s.violin), AsStaff(s.piano), s.first, s.second});
    }
    for (int i : {0, 1}) {
        const SystemParts& s = systems[i];
        order.insert(order.end(), {s.connection, AsEntry(s.violin), AsEntry(s.piano)});
    }
    std::vector<std::string> expected{"FrameRect(60,60," + std::to_string(Document::_pageWidth) + "," +
                                      std::to_string(Document::_pageHeight) + ",1)"};
    std::vector<std::string> objects = InkOf(order);
    expected.insert(expected.end(), objects.begin(), objects.end());
    EXPECT_GT(ink.size(), 30u);
    EXPECT_EQ(ink, expected);
    EXPECT_EQ(std::count_if(ink.begin(), ink.end(),
                            [](const std::string& call) { return call.rfind("DrawString", 0) == 0; }),
              4)
        << "two names on each of the two systems";
}

// Every object of the page is filed into the cells its bounds meet, staves
// before measures in filing order; page 2 is not filed. The contexts of the
// connections and staff entries hold the last system drawn.
TEST_F(PagePasses, DrawPageFilesThePageIntoTheSheetAndFillsTheContexts) {
    DrawPageOne();
    for (int i : {0, 1}) {
        const SystemParts& s = systems[i];
        for (DrawPatch* object :
             std::vector<DrawPatch*>{AsStaff(s.violin), AsStaff(s.piano), s.first, s.second, s.connection,
                                     AsEntry(s.violin), AsEntry(s.piano)})
            EXPECT_TRUE(sheet->Contains(object));
    }
    EXPECT_FALSE(sheet->Contains(AsStaff(systems[2].violin)));
    EXPECT_FALSE(sheet->Contains(systems[2].first));

    for (int index = 0; index < sheet->CellCount(); ++index) {
        const std::vector<SheetEntry>& entries = sheet->Cell(index).entries;
        auto firstMeasure = std::find_if(entries.begin(), entries.end(), [](const SheetEntry& e) {
            return dynamic_cast<Measure*>(e.object) != nullptr;
        });
        auto lastStaffOfItsSystem = std::find_if(firstMeasure, entries.end(), [&](const SheetEntry& e) {
            return e.object == AsStaff(systems[0].violin) || e.object == AsStaff(systems[0].piano);
        });
        EXPECT_EQ(lastStaffOfItsSystem, entries.end()) << "cell " << index;
    }

    for (SystemDrawContext* context : std::vector<SystemDrawContext*>{&ConnectionDrawContext::Current(),
                                                                      &MultiStaffDrawContext::Current()}) {
        EXPECT_EQ(context->system, systems[1].system);
        EXPECT_EQ(context->page, page1);
        EXPECT_EQ(context->document, doc);
    }
    EXPECT_EQ(PageDrawContext::Current().sheet, sheet.get());
    EXPECT_EQ(systems[0].connection->GetXPos(), 0);
    EXPECT_EQ(systems[0].connection->GetBottom(), systems[0].piano->GetBottom());
}

// A page drawn afresh erases nothing: each name is drawn once, in black, at
// its place. Laid out again into the same sheet, the system's connection and
// names are erased exactly where they were drawn, whatever staff-name offset
// another system left behind, and drawn there again.
TEST_F(PagePasses, NamesAndConnectionsAreErasedOnlyWhereTheyWereDrawn) {
    DrawPageOne();
    EXPECT_THAT(InkCalls(port, true), testing::IsEmpty()) << "nothing erased on a fresh page";
    std::vector<std::string> drawn =
        InkOf({systems[0].connection, AsEntry(systems[0].violin), AsEntry(systems[0].piano)});
    ASSERT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const std::string& call) { return call.rfind("DrawString", 0) == 0; }),
              2);

    MultiStaff::SetNameIndent(0);
    port.Clear();
    LayoutConnections(&port, systems[0].system, true, sheet.get());
    EXPECT_EQ(InkCalls(port, true), drawn);
    EXPECT_EQ(InkCalls(port), drawn);
}

// The page rule (1 every page, 2 odd, 3 even, 4 first) and the system rule
// (1 every system, 2 the first): whether a system's connections are laid out
// and whether it shows its names.
TEST(InstrumentNameRule, FollowsThePageAndSystemRules) {
    struct Case {
        int16_t pageRule, systemRule;
        int32_t page, system;
        NameRule expected;
    } cases[] = {
        {2, 2, 3, 1, NameRule::ShowNames},  {2, 2, 3, 2, NameRule::HideNames},
        {2, 2, 2, 1, NameRule::HideNames},  {4, 1, 1, 2, NameRule::ShowNames},
        {4, 1, 2, 1, NameRule::HideNames},  {3, 1, 2, 1, NameRule::ShowNames},
        {1, 1, 5, 3, NameRule::ShowNames},  {0, 1, 1, 1, NameRule::LeaveAlone},
        {5, 1, 1, 1, NameRule::LeaveAlone}, {1, 3, 1, 1, NameRule::LeaveAlone},
        {2, 9, 2, 1, NameRule::HideNames},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstrumentNameRule(c.pageRule, c.systemRule, c.page, c.system), c.expected)
            << c.pageRule << " " << c.systemRule << " page " << c.page << " system " << c.system;
}

// Page rule 4 with system rule 2: on page 1 the first system shows names and
// the second does not, but both have their connections laid out; a page rule
// of 0 lays out nothing.
TEST_F(PagePasses, NamesAndConnectionsFollowTheRulesOnThePage) {
    gPageLayout.namePages = 4;
    gPageLayout.namePlacement = 2;
    DrawPageOne();
    EXPECT_TRUE(sheet->Contains(AsEntry(systems[0].violin)));
    EXPECT_FALSE(sheet->Contains(AsEntry(systems[1].violin)));
    EXPECT_TRUE(sheet->Contains(systems[1].connection));

    gPageLayout.namePages = 0;
    DrawPageOne();
    EXPECT_FALSE(sheet->Contains(systems[0].connection));
    EXPECT_FALSE(sheet->Contains(AsEntry(systems[0].violin)));
    EXPECT_TRUE(sheet->Contains(AsStaff(systems[0].violin)));
}

// A change of the names rules laid out on the drawn page, before any paint:
// each system's names are filed in the sheet or taken out of it (erased where
// they stood) as the rules now ask, the connections stay, and shown names
// stand beyond the connection.
TEST_F(PagePasses, LayingOutTheNamesAfterARuleChangeFilesThemBeforeAnyPaint) {
    DrawPageOne();
    struct Case {
        int16_t pageRule, systemRule;
        bool firstShows, secondShows;
    } cases[] = {
        {PageLayoutSettings::kNamesOnOddPages, PageLayoutSettings::kNamesOnFirstSystem, true, false},
        {PageLayoutSettings::kNamesOnEvenPages, PageLayoutSettings::kNamesOnEverySystem, false, false},
        {PageLayoutSettings::kNamesOnFirstPage, PageLayoutSettings::kNamesOnEverySystem, true, true},
        {PageLayoutSettings::kNamesOnAllPages, PageLayoutSettings::kNamesOnFirstSystem, true, false},
    };
    for (const Case& c : cases) {
        const bool hidesSome = sheet->Contains(AsEntry(systems[0].violin)) != c.firstShows ||
                               sheet->Contains(AsEntry(systems[1].violin)) != c.secondShows;
        gPageLayout.namePages = c.pageRule;
        gPageLayout.namePlacement = c.systemRule;
        MultiStaff::SetNameIndent(0);
        port.Clear();
        SetDrawContext(&port, doc, page1, sheet.get());
        LayoutPageInstrumentNames();
        const std::string what = std::to_string(c.pageRule) + " " + std::to_string(c.systemRule);
        for (int i = 0; i < 2; ++i) {
            const bool shows = i == 0 ? c.firstShows : c.secondShows;
            EXPECT_EQ(sheet->Contains(AsEntry(systems[size_t(i)].violin)), shows) << what << " system " << i;
            EXPECT_EQ(sheet->Contains(AsEntry(systems[size_t(i)].piano)), shows) << what << " system " << i;
            EXPECT_TRUE(sheet->Contains(systems[size_t(i)].connection)) << what;
        }
        if (c.firstShows || c.secondShows) {
            Connection* connection = systems[0].connection;
            EXPECT_EQ(MultiStaff::GetNameIndent(), connection->GetXPos() + connection->GetWidth(&port))
                << what;
        }
        if (hidesSome) {
            EXPECT_THAT(InkCalls(port, true), testing::Not(testing::IsEmpty())) << what;
        }
    }
}

// With the margins hidden the frame is painted out in white, pen 3 by 3.
TEST_F(PagePasses, PageFrameIsWhiteWithoutMargins) {
    gShowMargins = 0;
    SetDrawContext(&port, doc, page1, nullptr);
    DrawPageFrame();
    std::vector<std::string> expected{"SetPenColor(" + std::to_string(WhiteColor) + ")", "SetPenSize(3,3)",
                                      "FrameRect(60,60," + std::to_string(Document::_pageWidth) + "," +
                                          std::to_string(Document::_pageHeight) + ",1)",
                                      "SetPenSize(1,1)", "SetPenColor(0)"};
    EXPECT_EQ(port.Log(), expected);
}

} // namespace
