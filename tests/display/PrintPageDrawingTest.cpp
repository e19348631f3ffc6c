// The printed page: only the objects of the page printed, each drawn by
// itself in the walk's order, the connections and names as the page rules
// ask; printing leaves the document and the screen's drawing context as they were.
#include "PageWorld.h"

#include "display/ConnectionLayout.h"
#include "display/PageDrawContext.h"
#include "display/PrintPageDrawing.h"
#include "display/WindowSheet.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "store/Globals.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> InkInPrintPageDrawingTest(const RecordingPort& port) {
    static const std::vector<std::string> drawing{"DrawLine", "DrawString", "DrawChar",    "FrameRect",
                                                  "FillRect", "DrawBezier", "PaintPolygon"};
    std::vector<std::string> ink;
    for (const PortCall& call : port.Calls())
        if (std::find(drawing.begin(), drawing.end(), call.name) != drawing.end())
            ink.push_back(call.ToString());
    return ink;
}

long Names(const std::vector<std::string>& ink) {
    return std::count_if(ink.begin(), ink.end(),
                         [](const std::string& call) { return call.rfind("DrawString", 0) == 0; });
}

class PrintPageDrawingTest : public PageWorld {
protected:
    std::vector<std::string> Print(Page* page) {
        port.Clear();
        SetPrintPageContext(&port, doc, page);
        DrawPrintPage();
        SetPrintPageContext(nullptr, nullptr, nullptr);
        return InkInPrintPageDrawingTest(port);
    }
    // What the objects draw one by one, as printed.
    std::vector<std::string> InkOf(Page* page, const std::vector<DrawPatch*>& objects) {
        RecordingPort alone;
        for (DrawPatch* object : objects)
            object->Draw(&alone, page, true);
        return InkInPrintPageDrawingTest(alone);
    }
    // What the system's connections and names draw once laid out.
    std::vector<std::string> LaidOut(System* system, bool showNames) {
        RecordingPort alone;
        LayoutConnections(&alone, system, showNames, nullptr);
        return InkInPrintPageDrawingTest(alone);
    }
    RecordingPort port;
};

} // namespace

TEST_F(PrintPageDrawingTest, APrintedPageDrawsItsOwnObjectsOnlyInTheWalksOrder) {
    const SystemParts& s = systems[2];
    std::vector<std::string> expected =
        InkOf(page2, {AsStaff(s.violin), AsStaff(s.piano), s.first, s.second});
    const std::vector<std::string> signs = LaidOut(s.system, true);
    expected.insert(expected.end(), signs.begin(), signs.end());
    EXPECT_GT(expected.size(), 10u);
    EXPECT_EQ(Print(page2), expected);
    EXPECT_EQ(Names(Print(page1)), 4) << "two names on each system of page 1";
}

TEST_F(PrintPageDrawingTest, ThePageRulesChooseWhereNamesArePrinted) {
    // Names on odd pages, on their first system only: page 1 names its
    // first system, page 2 none, and every system keeps its connection.
    gPageLayout.namePages = PageLayoutSettings::kNamesOnOddPages;
    gPageLayout.namePlacement = PageLayoutSettings::kNamesOnFirstSystem;
    const std::vector<std::string> first = Print(page1);
    EXPECT_EQ(Names(first), 2);
    const std::vector<std::string> second = Print(page2);
    EXPECT_EQ(Names(second), 0);
    const std::vector<std::string> connection = LaidOut(systems[2].system, false);
    ASSERT_FALSE(connection.empty());
    EXPECT_NE(std::search(second.begin(), second.end(), connection.begin(), connection.end()), second.end());
}

TEST_F(PrintPageDrawingTest, PrintingLeavesTheDocumentAndTheScreenContextAsTheyWere) {
    RecordingPort screen;
    WindowSheet sheet(&screen, Document::_pageWidth, Document::_pageHeight, 4, 4);
    SetDrawContext(&screen, doc, page1, &sheet);
    InStep([&] { systems[0].connection->SetXPos(777); });
    MultiStaff::SetNameIndent(55);
    const std::vector<uint8_t> before = SaveBytes();
    Print(page1);
    EXPECT_EQ(systems[0].connection->GetXPos(), 777);
    EXPECT_EQ(MultiStaff::GetNameIndent(), 55);
    EXPECT_TRUE(SaveBytes() == before);
    const PageDrawContext& context = PageDrawContext::Current();
    EXPECT_EQ(context.port, &screen);
    EXPECT_EQ(context.page, page1);
    EXPECT_EQ(context.sheet, &sheet);
    // Without a page nothing is drawn.
    port.Clear();
    SetPrintPageContext(&port, doc, nullptr);
    DrawPrintPage();
    EXPECT_TRUE(InkInPrintPageDrawingTest(port).empty());
}
