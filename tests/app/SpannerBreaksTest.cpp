// Hairpins and slurs cut from one page and pasted so that they run over the
// page break: what the window shows after each command is what a full redraw
// shows, the pasted spanners hang on both pages, one Undo gives back the
// bytes, and saving and reopening keeps the document.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/InsertionCaret.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <vector>

namespace {

// Staff indices as MeasureStaffAt takes them.
constexpr int kSpannerBreaksViolin = 0;
constexpr int kSpannerBreaksPianoUpper = 1;

// SetUp reads the page, system and measures once, and the test goes on using those pointers after
// the cut, so it relies on commands that leave the measure objects in place.
class SpannerBreaksTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("spanners.zun");
        // Two pages of one system of two measures; a crescendo under the
        // violin and a slur over the piano's upper staff, both over the
        // first page's two measures.
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 2, 1, 2, [](ScoreBuilder& score, GraphicPort*) {
            // With one system to a page, system 0 holds exactly the first page's two measures.
            const std::vector<Measure*>& first = score.MeasuresOf(0);
            // Heights count in thousandths of a line space below the staff's top line, so 6000 is
            // six spaces down and the slur's -1000 is one space above. Horizontal places count in
            // thousandths of the width of the measure each end stands in.
            auto* hairpin = new Hairpin(Hairpin::kCrescendo, 200, 6000, 800, 5500);
            for (Measure* measure : first) {
                auto* mark = new MarkHairpin();
                MeasureStaffMeasStaffSymRel::Link(score.MeasureStaffAt(measure, kSpannerBreaksViolin), mark);
                HairpinMarkHairpinRel::Link(hairpin, mark);
            }
            MeasureStaff* a = score.MeasureStaffAt(first.at(0), kSpannerBreaksPianoUpper);
            MeasureStaff* b = score.MeasureStaffAt(first.at(1), kSpannerBreaksPianoUpper);
            // Each of the four points is placed within its own anchor measure: 300 and 700 in the
            // first, 200 and 600 in the second.
            auto* slur = new Slur(300, -1000, 700, -2500, 200, -2500, 600, -1000, a, a, b, b, 10);
            // Marks go one to a measure staff, not one to a point, so four points need only two
            // marks.
            for (MeasureStaff* cell : {a, b}) {
                auto* mark = new MarkSlur();
                MeasureStaffMeasStaffSymRel::Link(cell, mark);
                SlurMarkSlurRel::Link(slur, mark);
            }
        }));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        // A failed open gives null, which the cast passes on, so this stops the test before the
        // view is asked for.
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(QSize(1000, 1400));
        view->UpdateNow();
        QCoreApplication::processEvents();
        page = view->GetPage();
        system = Children<PageSystemRel>(page).Next();
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
        ASSERT_EQ(measures.size(), 2u);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so the view may
        // still be null.
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    int32_t MeasureLeftOnPage(Measure* measure) {
        // Takes the measure's distance from its system's left edge and sets it off from the page
        // margin: a measure at 3000 in a system at 1000, with a margin of 500, gives 2500.
        return page->GetLeftMargin() + (measure->GetLeft() - system->GetLeft());
    }
    // Marks the page's two measures over every staff, the band shown
    // inverted as the marquee leaves it.
    void MarkBothMeasures() {
        {
            // The inner block ends this borrowing once the redraw is done, before a second one is
            // made for the inversion.
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        const int32_t left = MeasureLeftOnPage(measures[0]);
        WRegion* area = view->GetPort()->NewRegion();
        // The band stays one unit inside the outer edges of the two measures.
        Point topLeft{left + 1, system->GetTop() - 1000};
        Point bottomRight{MeasureLeftOnPage(measures[1]) + measures[1]->GetWidth() - 1,
                          system->GetTop() + 6000};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        // From here the region is reached through the port, and DeleteSelection ends it.
        view->GetPort()->SetSelection(area);
        BorrowedDeviceContext borrowed(*view);
        view->GetPort()->InvertRegion(view->GetPort()->GetSelection());
    }
    void CaretAtStartOf(Measure* measure) {
        // Lands just inside the measure: with its left at 1500 and a width of 4000, h is 1500 + 1
        // + 40 = 1541.
        const int32_t h = MeasureLeftOnPage(measure) + 1 + measure->GetWidth() / 100;
        const int32_t v = system->GetTop() + 200;
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page, h, v);
        view->GetCaret()->Enable();
    }
    // The hairpin and slur anchors in the first measure of the second page.
    int AnchorsOnSecondPage() {
        Page* second = DocumentPageRel::FindPage(view->WindowZuna::GetDocument(), 2);
        Measure* measure = Children<SystemMeasureRel>(Children<PageSystemRel>(second).Next()).Next();
        int count = 0;
        // Goes over every staff, as the hairpin's mark is on the violin and the slur's on the
        // piano.
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                count += dynamic_cast<MarkHairpin*>(symbol) != nullptr ||
                         dynamic_cast<MarkSlur*>(symbol) != nullptr;
        return count;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    std::vector<Measure*> measures;
};

} // namespace

// The spanners are cut from measures 1 and 2 and pasted at measure 2, so their second half falls
// in measure 3, the first of page two.
TEST_F(SpannerBreaksTest, CutSpannersPastedOverThePageBreakShowAsAFullRedrawAndUndoByteForByte) {
    MarkBothMeasures();
    ASSERT_TRUE(RunCommand(kCmdEditCut));
    EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), "spanners-cut"));
    view->GetPort()->DeleteSelection();

    CaretAtStartOf(measures[1]);
    // Taken after the cut, so the single Undo below has to take back the paste alone.
    const std::vector<uint8_t> before = SavedBytes();
    // With none there beforehand, the two counted later can only come from the paste: one hairpin
    // mark and one slur mark.
    ASSERT_EQ(AnchorsOnSecondPage(), 0);
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(AnchorsOnSecondPage(), 2);
    EXPECT_TRUE(SamePixels(ShownPage(view), FullyRedrawnPage(view), "spanners-pasted-over-the-page-break"));
    const std::vector<uint8_t> after = SavedBytes();
    // Had the paste changed nothing, the Undo comparison would prove nothing.
    ASSERT_NE(after, before);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), after);
    EXPECT_EQ(ReopenedBytes(after), after);
}
