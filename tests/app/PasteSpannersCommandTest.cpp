// Edit > "Coller" of hairpins, slurs and page texts through the command route:
// marks that reach beyond the end of the score, a slur over two staves pasted
// into another score, a cut pasted twice, page texts pasted at one point.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/InsertionCaret.h"
#include "edit/ClipboardLists.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// These tests write a small score to disk, open it in the application, copy or cut with real
// commands, and paste through one shared check. Open sets the view that the other helpers work on,
// so it comes first in each test. TakeTheFirstMeasure then fills the clipboard lists, CaretAt
// picks the target measure, and PasteAndCheck runs the paste with its Undo, Redo and reopening.
// What is left afterwards is the pasted score, in which the tests count marks or compare anchors
// and positions.
class PasteSpannersCommandTest : public ShellFixture {
protected:
    // The builder callback runs while the file is written, before any document or view exists. A
    // failed ASSERT leaves this helper but not the test that called it, so view can still be null
    // afterwards.
    void Open(const std::function<void(ScoreBuilder&)>& build) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("spanners.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 4, build));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The selection is dropped while the view still exists, before the base fixture's
        // teardown. The null test covers a test whose Open stopped early.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    // Counts from 0 through the first system of the page alone, and gives null for an index past
    // its last measure.
    Measure* MeasureAt(int index) {
        System* system = *Children<PageSystemRel>(view->GetPage()).begin();
        int at = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (at++ == index) return measure;
        return nullptr;
    }
    // The first staff's cell of a measure. The index must name an existing measure, because the
    // result of MeasureAt is used without a null test.
    MeasureStaff* CellAt(int index) { return *Children<MeasureMeasureStaffRel>(MeasureAt(index)).begin(); }
    // Sees the first staff only, so a slur over two staves counts here once, by its mark on the
    // upper staff.
    template <class Mark> std::vector<Mark*> MarksIn(int index) {
        std::vector<Mark*> marks;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(CellAt(index)))
            if (auto* mark = dynamic_cast<Mark*>(symbol)) marks.push_back(mark);
        return marks;
    }
    // Marks the first measure with a rectangle and runs the given copy or cut command on it.
    // Spanners that run on into the second measure are still taken, as the tests' clipboard checks
    // show.
    void TakeTheFirstMeasure(int command) {
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        Measure* first = MeasureAt(0);
        System* system = SystemMeasureRel::GetSystem(first);
        Page* page = view->GetPage();
        // The difference of the two left edges is the measure's offset within its system; the page
        // margin turns that into a page position.
        const int32_t left = page->GetLeftMargin() + (first->GetLeft() - system->GetLeft());
        WRegion* area = view->GetPort()->NewRegion();
        // The rectangle stays one unit inside the measure at both sides, so it does not touch the
        // next one: with left 500 and width 3000 it runs from 501 to 3499.
        Point topLeft{left + 1, system->GetTop() - 1000};
        Point bottomRight{left + first->GetWidth() - 1, system->GetTop() + 2500};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
        ASSERT_TRUE(RunCommand(command));
    }
    void CaretAt(int index) {
        Measure* measure = MeasureAt(index);
        System* system = SystemMeasureRel::GetSystem(measure);
        Page* page = view->GetPage();
        // One unit right of the measure's left edge, so that the point belongs to this measure and
        // not to the one before it.
        int32_t h = page->GetLeftMargin() + (measure->GetLeft() - system->GetLeft()) + 1;
        int32_t v = system->GetTop() + 200;
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page, h, v);
        view->GetCaret()->Enable();
        // Proves that the point resolved to the wanted measure; otherwise a later count of marks
        // would look in the wrong place.
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, measure);
    }
    // Pastes at the caret, then checks the document, Undo, Redo and a reopening.
    void PasteAndCheck() {
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        // Read after the redraw, so that anything drawing might change in the saved data is not
        // charged to the paste.
        const std::vector<uint8_t> before = SavedBytes();
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
        after = SavedBytes();
        // Loading the pasted score and saving it again must give the same bytes, so nothing pasted
        // is lost or altered in the file.
        EXPECT_EQ(ReopenedBytes(after), after);
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        // Redo comes last and leaves the pasted state in place, which callers rely on when they
        // count marks or paste again.
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), after);
    }

    CZunaWinDoc* document = nullptr;
    // The score that all helpers act on. A test may point it at another document's view, while
    // document keeps the first one.
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
    // The bytes saved after the latest paste; each PasteAndCheck overwrites them.
    std::vector<uint8_t> after;
};

// The hairpin has marks in measures 0 and 1. Pasted at 3, the last of four, its first mark lands
// in 3 and its second would need measure 4, so one mark remains.
TEST_F(PasteSpannersCommandTest, AHairpinPastedNearTheEndKeepsTheMarksThatFit) {
    Open([](ScoreBuilder& score) {
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 200, 1500, 600, 1300);
        for (int index : {0, 1}) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(score.MeasureStaffAt(score.MeasuresOf(0).at(size_t(index)), 0),
                                              mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
    });
    TakeTheFirstMeasure(kCmdEditCopy);
    ASSERT_TRUE(ClipboardLists::Instance().hairpins.IsNotEmpty());
    CaretAt(3);
    PasteAndCheck();
    ASSERT_EQ(MarksIn<MarkHairpin>(3).size(), 1u);
}

// Anchors 0 and 1 stay in the first measure, 2 and 3 move to the second. Pasted at 3, the last two
// would need measure 4 and the whole slur is dropped; pasted at 2, it fits in 2 and 3.
TEST_F(PasteSpannersCommandTest, ASlurWhoseAnchorFallsBeyondTheEndIsDropped) {
    Open([](ScoreBuilder& score) {
        Measure* first = score.MeasuresOf(0).at(0);
        Slur* slur = score.SlurIn(first, 0, {{100, 0}, {300, -500}, {600, -500}, {900, 0}}, 20);
        MeasureStaff* second = score.MeasureStaffAt(score.MeasuresOf(0).at(1), 0);
        slur->SetAnchor(2, second);
        slur->SetAnchor(3, second);
        auto* mark = new MarkSlur();
        MeasureStaffMeasStaffSymRel::Link(second, mark);
        SlurMarkSlurRel::Link(slur, mark);
    });
    TakeTheFirstMeasure(kCmdEditCopy);
    ASSERT_TRUE(ClipboardLists::Instance().slurs.IsNotEmpty());
    CaretAt(3);
    PasteAndCheck();
    EXPECT_TRUE(MarksIn<MarkSlur>(3).empty());
    // The same clipboard is used again. The dropped slur left no mark in measure 3, so the counts
    // below belong to this paste.
    CaretAt(2);
    PasteAndCheck();
    EXPECT_EQ(MarksIn<MarkSlur>(2).size(), 1u);
    EXPECT_EQ(MarksIn<MarkSlur>(3).size(), 1u);
}

// The slur runs from staff 1 to staff 2, counted from 0. The caret stands on the first staff, so
// the copy must run from staff 0 to staff 1, still one staff apart.
TEST_F(PasteSpannersCommandTest, ASlurOverTwoStavesPastedIntoAnotherScoreKeepsItsStaffDistance) {
    Open([](ScoreBuilder& score) {
        RecordingPort port;
        Measure* first = score.MeasuresOf(0).at(0);
        Slur* slur = score.SlurIn(first, 1, {{100, 0}, {300, -500}, {600, -500}, {900, 0}}, 20);
        MeasureStaff* bass = score.MeasureStaffAt(first, 2);
        slur->SetAnchor(2, bass);
        slur->SetAnchor(3, bass);
        auto* mark = new MarkSlur();
        MeasureStaffMeasStaffSymRel::Link(bass, mark);
        SlurMarkSlurRel::Link(slur, mark);
        score.Dynamics(&port, first, 2, 3, 100, 500);
    });
    TakeTheFirstMeasure(kCmdEditCopy);
    ASSERT_TRUE(ClipboardLists::Instance().slurs.IsNotEmpty());
    ASSERT_TRUE(ClipboardLists::Instance().severalStaves);
    const QString otherPath = folder.filePath("other.zun");
    // The file on disk serves as the second score, which opens while the first is still open; the
    // clipboard lists filled from the first must serve the other document.
    ASSERT_TRUE(QFile::copy(folder.filePath("spanners.zun"), otherPath));
    auto* other = static_cast<CZunaWinDoc*>(app->OpenDocument(otherPath));
    ASSERT_NE(other, nullptr);
    // From here the helpers work on the second score, so this has to precede CaretAt.
    view = other->ScoreView();
    CaretAt(1);
    PasteAndCheck();
    std::vector<MeasureStaff*> cells;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(1)))
        cells.push_back(cell);
    std::vector<MarkSlur*> marks = MarksIn<MarkSlur>(1);
    ASSERT_EQ(marks.size(), 1u);
    Slur* copy = SlurMarkSlurRel::GetSlur(marks[0]);
    EXPECT_EQ(copy->GetAnchor(0), cells.at(0));
    EXPECT_EQ(copy->GetAnchor(3), cells.at(1));
}

// The pastes go to measures 2 and 0, so the two-measure hairpin fills 2 and 3, then 0 and 1,
// without overlap. The clipboard has to outlast the first paste together with its Undo and Redo.
TEST_F(PasteSpannersCommandTest, ACutHairpinAndSlurArePastedTwice) {
    Open([](ScoreBuilder& score) {
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 200, 1500, 600, 1300);
        for (int index : {0, 1}) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(score.MeasureStaffAt(score.MeasuresOf(0).at(size_t(index)), 0),
                                              mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
        score.SlurIn(score.MeasuresOf(0).at(0), 0, {{100, 0}, {300, -500}, {600, -500}, {900, 0}}, 20);
    });
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    TakeTheFirstMeasure(kCmdEditCut);
    EXPECT_TRUE(MarksIn<MarkHairpin>(0).empty());
    // Measure 1 was not marked, yet its mark must go too, since the hairpin is cut as a whole.
    EXPECT_TRUE(MarksIn<MarkHairpin>(1).empty());
    EXPECT_TRUE(MarksIn<MarkSlur>(0).empty());
    EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
    CaretAt(2);
    PasteAndCheck();
    EXPECT_EQ(MarksIn<MarkHairpin>(2).size(), 1u);
    EXPECT_EQ(MarksIn<MarkHairpin>(3).size(), 1u);
    EXPECT_EQ(MarksIn<MarkSlur>(2).size(), 1u);
    CaretAt(0);
    PasteAndCheck();
    EXPECT_EQ(MarksIn<MarkHairpin>(0).size(), 1u);
    EXPECT_EQ(MarksIn<MarkHairpin>(1).size(), 1u);
    EXPECT_EQ(MarksIn<MarkSlur>(0).size(), 1u);
}

TEST_F(PasteSpannersCommandTest, TwoPageTextsLandOnOnePoint) {
    Open([](ScoreBuilder& score) {
        // No view is open yet while the score is built, so the calls that need a port get this
        // one.
        RecordingPort port;
        Page* page = score.PageAt(0);
        score.Text(&port, page, "Allegro", "Times New Roman", 120, 0, 150, 150);
        score.Text(&port, page, "dolce", "Times New Roman", 120, 0, 300, 400);
    });
    // The whole page is marked here, as the texts belong to the page and not to a measure.
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    ASSERT_TRUE(ClipboardLists::Instance().pageTexts.IsNotEmpty());
    CaretAt(2);
    PasteAndCheck();
    std::vector<Point> points;
    for (PageText* text : Children<PagePageTextRel>(view->GetPage())) {
        Point at{0, 0};
        text->GetPosition(at);
        points.push_back(at);
    }
    // Two originals and two copies. The originals come first in the page's list, so entries 2 and
    // 3 are the pasted ones; the originals were placed apart, so an equal position must come from
    // the paste.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[2].h, points[3].h);
    EXPECT_EQ(points[2].v, points[3].v);
}

} // namespace
