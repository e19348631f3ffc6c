// The drags of octave, pedal and trill lines and of repeat endings on the
// view of the running program: a line placed with its palette tool and sized
// by the same drag, then grabbed by its start, its end or its middle and
// dragged over bar lines and a system break.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Trillo.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Page units above a line's point where a press takes the line.
constexpr int32_t kAboveTheLine = 50;

// A line placed from the first measure to the second, then grabbed by one end.
struct LineCaseInLineMarkDragsTest {
    const char* what;
    int command;
    CMainFrame::PaletteIndex palette;
    uint8_t kind;
    int16_t item;
    int32_t from, to; // the placed line: from the first measure at `from` to the second at `to`
    bool byStart;     // grabbed by the start, else by the end
    Point target;     // measure index and thousandths where the grab is dropped
};
void PrintTo(const LineCaseInLineMarkDragsTest& c, std::ostream* out) {
    *out << c.what;
}

class LineMarkDragsTest : public ShellFixture,
                          public ::testing::WithParamInterface<LineCaseInLineMarkDragsTest> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("lines.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(1000, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    void Choose(int paletteCommand, CMainFrame::PaletteIndex index, uint8_t kind, int16_t item) {
        ASSERT_TRUE(RunCommand(paletteCommand));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(index));
        QToolButton* button = PaletteItemButton(palette, kind, item);
        ASSERT_NE(button, nullptr);
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
    }
    Measure* MeasureAt(int index) {
        int i = 0;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                if (i++ == index) return measure;
        return nullptr;
    }
    MeasureStaff* CellAt(int index) { return Children<MeasureMeasureStaffRel>(MeasureAt(index)).Next(); }
    // The page point at thousandths of the usable width of the measure, at a
    // depth in thousandths of the line space below the first staff's top line.
    Point At(int index, int32_t x, int32_t depth) {
        BorrowedDeviceContext borrowed(*view);
        Measure* measure = MeasureAt(index);
        System* system = SystemMeasureRel::GetSystem(measure);
        Staff* staff = CellAt(index)->GetStaff();
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t usable = measure->GetWidth() - header;
        return Point{view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                         usable * x / 1000,
                     system->GetTop() + staff->GetTop() + depth * staff->GetLineSpace() / 1000};
    }
    QPoint Device(Point at) { return PageToDevice(view, at.h, at.v); }
    // Where the measure of the index holds anchors of the line, in measure order.
    template <class Rel, class Line> std::vector<int> Span(Line* line) {
        std::vector<int> span;
        for (auto* mark : Children<Rel>(line)) {
            MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
            for (int i = 0; i < 4; ++i)
                if (CellAt(i) == cell) span.push_back(i);
        }
        return span;
    }
    template <class Mark> Mark* MarkIn(int index) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(CellAt(index)))
            if (auto* mark = dynamic_cast<Mark*>(symbol)) return mark;
        return nullptr;
    }
    // The page point of a line's point given in the frame of the system of the measure.
    Point OnPage(int index, Point p) {
        System* system = SystemMeasureRel::GetSystem(MeasureAt(index));
        return Point{p.h + view->GetPage()->GetLeftMargin(), p.v + system->GetTop()};
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

// A line's start dragged quickly past its end in the next measure, or its end
// back past its start in the previous one, in one motion of the mouse: the
// line never turns round. The step that would put the grabbed end beyond the
// other one inside one measure is refused, as it is inside the measure.
TEST_P(LineMarkDragsTest, AnEndDraggedOverABarLinePastTheOtherEndIsRefused) {
    const LineCaseInLineMarkDragsTest& c = GetParam();
    Choose(c.command, c.palette, c.kind, c.item);
    const Point from = At(0, c.from, 4000);
    const Point to = At(1, c.to, 4000);
    ASSERT_TRUE(DragBy(view->viewport(), Device(from), Device(to) - Device(from), "a new line", 8));
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    Spanner* line = nullptr;
    DrawPatch* anchor = nullptr;
    if (auto* mark = MarkIn<MarkTrillo>(0)) line = TrilloMarkTrilloRel::GetTrillo(mark), anchor = mark;
    if (auto* mark = MarkIn<MarkOttava>(0)) line = OttavaMarkOttavaRel::GetOttava(mark), anchor = mark;
    if (auto* mark = MarkIn<MarkPedale>(0)) line = PedaleMarkPedaleRel::GetPedale(mark), anchor = mark;
    ASSERT_NE(line, nullptr);
    ASSERT_NE(anchor, nullptr);
    auto points = [&] {
        if (auto* t = dynamic_cast<Trillo*>(line)) return std::make_pair(t->GetOffset(), t->GetEndOffset());
        if (auto* o = dynamic_cast<Ottava*>(line)) return std::make_pair(o->GetOffset(), o->GetEndOffset());
        auto* p = dynamic_cast<Pedale*>(line);
        return std::make_pair(p->GetOffset(), p->GetEndOffset());
    };
    ASSERT_NE(line->StartMeasure(), line->EndMeasure());
    Point grab{};
    {
        BorrowedDeviceContext borrowed(*view);
        grab = c.byStart ? OnPage(0, line->StartPoint(view->GetPort()))
                         : OnPage(1, line->EndPoint(view->GetPort()));
    }
    grab.v -= kAboveTheLine;
    const Point target = At(c.target.h, c.target.v, 0);
    const std::vector<uint8_t> before = SavedBytes();
    EXPECT_TRUE(
        DragBy(view->viewport(), Device(grab), QPoint(Device(target).x() - Device(grab).x(), 0), c.what, 1));
    const auto [start, end] = points();
    if (line->StartMeasure() == line->EndMeasure()) {
        EXPECT_LT(start.h, end.h) << "the line turned round in one measure";
    }
    EXPECT_EQ(SavedBytes(), before) << "the refused step changed the score";
    const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
    EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
    EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), std::string("line-") + c.what));
    // The refused drag kept the placement as the step to undo.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(MarkIn<MarkTrillo>(0), nullptr);
    EXPECT_EQ(MarkIn<MarkOttava>(0), nullptr);
    EXPECT_EQ(MarkIn<MarkPedale>(0), nullptr);
}

const LineCaseInLineMarkDragsTest kLineCasesInLineMarkDragsTest[] = {
    // clang-format off
    {"trill-start",  kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 2,  300, 100, true,  {1, 500}},
    {"octave-start", kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 4,  300, 100, true,  {1, 500}},
    {"trill-end",    kCmdPaletteSymbols1, CMainFrame::kSymbols1, kToolSymbols1, 2,  700, 100, false, {0, 300}},
    {"pedal-end",    kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 13, 700, 100, false, {0, 300}},
    {"octave-end",   kCmdPaletteSymbols2, CMainFrame::kSymbols2, kToolSymbols2, 4,  700, 100, false, {0, 300}},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Lines, LineMarkDragsTest, ::testing::ValuesIn(kLineCasesInLineMarkDragsTest),
                         [](const ::testing::TestParamInfo<LineCaseInLineMarkDragsTest>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });
