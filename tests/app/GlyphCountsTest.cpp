// The music-font symbols of a document are counted by their holders: music
// pasted from another document acquires its glyphs again, by name, in the
// document it is pasted into, and a part extracted from a score acquires its
// own. After each, every glyph's count equals its holders in the document; the
// paste is one step that Undo takes back to the byte and Redo gives again, and
// the pasted score saved and opened again saves the same bytes.
#include "GlyphHolders.h"
#include "MarkedPage.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/StaffListLines.h"
#include "display/InsertionCaret.h"
#include "edit/structure/PartExtraction.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "store/CurrentPoolScope.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The vertical reach of a marked measure around its system's top, page units.
constexpr int32_t kMarkAbove = 1000;
constexpr int32_t kMarkBelow = 3500;
constexpr int32_t kCaretBelowTop = 200;

class GlyphCountsTest : public ShellFixture {
protected:
    std::vector<std::string> FaultsOf(CZunaWinView* view) {
        CurrentPoolScope scope(view->GetPool());
        return GlyphHolderFaults(*view->GetPool(), view->WindowZuna::GetDocument());
    }
    // A copy of an example in the test's folder, opened in a window of its own.
    CZunaWinView* OpenCopy(const char* example, const char* name) {
        const QString path = folder.filePath(name);
        if (!QFile::copy(QString(ZUNA_SOURCE_DIR "/examples/") + example, path)) return nullptr;
        return OpenShownScore(path);
    }
    static Measure* MeasureAt(CZunaWinView* view, int index) {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        int at = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (at++ == index) return measure;
        return nullptr;
    }
    // The page point of the measure's left edge, at its system's top.
    static Point MeasureCorner(CZunaWinView* view, Measure* measure) {
        System* system = SystemMeasureRel::GetSystem(measure);
        return Point{view->GetPage()->GetLeftMargin() + (measure->GetLeft() - system->GetLeft()),
                     system->GetTop()};
    }
    // Marks the first measure of the view's page, all its staves.
    static void MarkFirstMeasure(CZunaWinView* view) {
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        Measure* measure = MeasureAt(view, 0);
        const Point corner = MeasureCorner(view, measure);
        WRegion* area = view->GetPort()->NewRegion();
        Point topLeft{corner.h + 1, corner.v - kMarkAbove};
        Point bottomRight{corner.h + measure->GetWidth() - 1, corner.v + kMarkBelow};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
    }
    // The caret at the start of the second measure of the view's page.
    static void CaretInSecondMeasure(CZunaWinView* view) {
        Measure* measure = MeasureAt(view, 1);
        const Point corner = MeasureCorner(view, measure);
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(),
                                 corner.h + 1 + measure->GetWidth() / 100, corner.v + kCaretBelowTop);
        view->GetCaret()->Enable();
    }

    QTemporaryDir folder;
};

TEST_F(GlyphCountsTest, MusicPastedFromAnotherDocumentCountsItsGlyphsThere) {
    CZunaWinView* source = OpenCopy("minuet-in-g.zun", "source.zun");
    CZunaWinView* target = OpenCopy("duo-one-page.zun", "target.zun");
    ASSERT_TRUE(source && target);
    source->MakeCurrent();
    MarkFirstMeasure(source);
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    target->MakeCurrent();
    const std::vector<uint8_t> before = SavedBytes();
    CaretInSecondMeasure(target);
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_TRUE(messages.empty());
    const std::vector<uint8_t> pasted = SavedBytes();
    ASSERT_NE(pasted, before);
    EXPECT_EQ(FaultsOf(target), std::vector<std::string>{});
    EXPECT_EQ(ReopenedBytes(pasted), pasted);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), pasted);
    EXPECT_EQ(FaultsOf(target), std::vector<std::string>{});
    EXPECT_EQ(FaultsOf(source), std::vector<std::string>{});
}

TEST_F(GlyphCountsTest, AnExtractedPartCountsItsOwnGlyphs) {
    CZunaWinView* view = OpenCopy("duo-four-pages.zun", "duo.zun");
    ASSERT_NE(view, nullptr);
    const QString path = folder.filePath("piano.zun");
    const std::vector<AllStaff*> groups = ListedStaffGroups(view->WindowZuna::GetDocument());
    ASSERT_EQ(groups.size(), 2u);
    {
        BorrowedDeviceContext bracket(*view);
        ASSERT_EQ(ExtractParts(view->GetPort(), view->GetPool(), {groups[1]}, path.toLocal8Bit().constData()),
                  SaveResult::Saved);
    }
    CZunaWinView* part = OpenShownScore(path);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(FaultsOf(part), std::vector<std::string>{});
    EXPECT_EQ(FaultsOf(view), std::vector<std::string>{});
}

} // namespace
