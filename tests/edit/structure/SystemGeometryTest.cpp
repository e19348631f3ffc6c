// The systems of a page spread over its height, scaled to a new page size and
// laid end to end on the page strip again.
#include "edit/structure/SystemGeometry.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/staves/Staff.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks the layout arithmetic on real built scores: tops and heights down a page, widths scaled
// to the page, and left edges along the strip. The page size lives in static fields of Document,
// so each test sets it directly and then calls the layout functions. SetUp keeps the old size and
// TearDown puts it back, or one test's page would leak into the next. Build must run before a test
// touches score or document.
class SystemGeometryTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        savedWidth = Document::_pageWidth;
        savedHeight = Document::_pageHeight;
    }
    void TearDown() override {
        Document::_pageWidth = savedWidth;
        Document::_pageHeight = savedHeight;
        ScoreFixture::TearDown();
    }
    // Each number is the count of systems on one page, so {2, 1} gives three systems on two pages,
    // each with three measures. Calling it again destroys the former score first, so pages,
    // systems and measures fetched earlier must not be used afterwards.
    void Build(std::initializer_list<int> pages) {
        score.emplace().Pages(pages).Preferences(&port).Staves(&port).Measures(3);
        document = score->GetDocument();
    }

    int32_t savedWidth = 0;
    int32_t savedHeight = 0;
    // Declared before score and therefore destroyed after it, since the score is built with this
    // port's address.
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    // Not owned: it belongs to the current score and is set again by each Build.
    Document* document = nullptr;
};

TEST_F(SystemGeometryTest, SystemsSpreadDownThePageByEqualTruncatedSteps) {
    struct Case {
        int systems;
        int32_t usable;
        int32_t step;
        // The figures agree with (usable - 500) / systems, truncated: 8500 / 3 gives 2833 and 500
        // / 3 gives 166.
        int32_t height; // before the staves are laid out
    } cases[] = {{1, 8000, 8000, 7500}, {3, 9000, 3000, 2833}, {3, 1000, 333, 166}};
    for (const Case& c : cases) {
        Build({c.systems});
        Page* page = score->PageAt(0);
        // The margins are added back so that exactly c.usable remains between them; this needs the
        // page, so it comes after Build.
        Document::_pageHeight = c.usable + page->GetTopMargin() + page->GetBottomMargin();
        SpreadSystemTops(document, page);
        for (int i = 0; i < c.systems; ++i)
            EXPECT_EQ(score->SystemAt(0, i)->GetTop(), page->GetTopMargin() + i * c.step) << c.usable;
        // Runs on tops that are already spread: they must come out the same, while the heights now
        // follow the staves.
        SpreadSystemsOnPage(document, page);
        for (int i = 0; i < c.systems; ++i) {
            System* system = score->SystemAt(0, i);
            EXPECT_EQ(system->GetTop(), page->GetTopMargin() + i * c.step) << c.usable;
            // The staves take the height and the system ends where its last staff's slot ends.
            EXPECT_LE(system->GetHeight(), std::max(c.height, 3 * 400)) << c.usable;
            EXPECT_GT(system->GetHeight(), 0);
        }
    }
}

TEST_F(SystemGeometryTest, ScalingToANewHeightScalesTopsHeightsAndStaves) {
    Build({2});
    Page* page = score->PageAt(0);
    Document::_pageHeight = 10000;
    // Half the present usable height stands in as the old one, so the scale factor is 2.
    const int32_t previous = UsablePageHeight(page) / 2;
    System* system = score->SystemAt(0, 1);
    const int32_t top = system->GetTop();
    const int32_t height = system->GetHeight();
    const int32_t staffTop = score->StaffAt(1, 2)->GetTop();
    ScaleSystemsToPageHeight(document, previous);
    EXPECT_EQ(system->GetTop(), top * 2);
    EXPECT_EQ(system->GetHeight(), height * 2);
    EXPECT_EQ(score->StaffAt(1, 2)->GetTop(), staffTop * 2);
    // A previous height of nothing changes nothing.
    ScaleSystemsToPageHeight(document, 0);
    EXPECT_EQ(system->GetTop(), top * 2);
}

TEST_F(SystemGeometryTest, FittingToANarrowerPageShrinksSystemsMeasuresAndStavesInProportion) {
    Build({2, 1});
    // The usable width becomes half a system's width, so a system's three measures get a sixth
    // each.
    Document::_pageWidth = ScoreBuilder::kLeftMargin + ScoreBuilder::kMargin + ScoreBuilder::kSystemWidth / 2;
    FitSystemsToPageWidth(document);
    for (size_t s = 0; s < score->Systems().size(); ++s) {
        System* system = score->Systems()[s];
        // Lefts run on across the page break: the third system, on the second page, starts at two
        // half widths.
        EXPECT_EQ(system->GetLeft(), static_cast<int32_t>(s) * ScoreBuilder::kSystemWidth / 2);
        EXPECT_EQ(system->GetWidth(), ScoreBuilder::kSystemWidth / 2);
        for (Measure* measure : score->MeasuresOf(static_cast<int>(s))) {
            EXPECT_EQ(measure->GetWidth(), ScoreBuilder::kSystemWidth / 6);
            EXPECT_EQ(measure->GetNaturalWidth(), measure->GetWidth());
        }
        for (Staff* staff : SystemStaffIterator(system)) {
            EXPECT_EQ(staff->GetLeft(), system->GetLeft());
            EXPECT_EQ(staff->GetRight(), system->GetRight());
        }
    }
}

TEST_F(SystemGeometryTest, AZeroWidthSystemIsLeftAlone) {
    Build({1});
    System* system = score->SystemAt(0, 0);
    system->SetRight(system->GetLeft());
    // With no width to divide by, the factor returned is 1.0 and the system keeps its edges.
    EXPECT_EQ(ScaleSystemWidth(system, 1000), 1.0);
    EXPECT_EQ(system->GetWidth(), 0);
}

TEST_F(SystemGeometryTest, TheStripIsLaidOutFromZeroByEachPagesUsableWidth) {
    Build({2, 1});
    Document::_pageWidth = 7000;
    score->PageAt(0)->SetLeftMargin(1000); // usable 5500
    score->PageAt(1)->SetLeftMargin(2000); // usable 4500
    Measure* first = score->MeasuresOf(1).front();
    // A measure's distance from its system's left edge must survive the shift.
    const int32_t offset = first->GetLeft() - score->SystemAt(0, 1)->GetLeft();
    ShiftSystemsToLeftMargin(document);
    EXPECT_EQ(score->SystemAt(0, 0)->GetLeft(), 0);
    EXPECT_EQ(score->SystemAt(0, 1)->GetLeft(), 5500);
    // Both systems before it stand on the first page, so this is 2 * 5500; its own page's 4500
    // would only count for a system after it.
    EXPECT_EQ(score->SystemAt(1, 0)->GetLeft(), 11000);
    for (System* system : score->Systems())
        EXPECT_EQ(system->GetWidth(), ScoreBuilder::kSystemWidth);
    EXPECT_EQ(first->GetLeft(), 5500 + offset);
    // The staff's ends are checked against the first and last measures, not the system's edges.
    EXPECT_EQ(score->StaffAt(1, 0)->GetLeft(), first->GetLeft());
    EXPECT_EQ(score->StaffAt(1, 0)->GetRight(), score->MeasuresOf(1).back()->GetRight());
}

TEST_F(SystemGeometryTest, SystemsAreCountedOverAllPages) {
    ScoreBuilder empty;
    EXPECT_EQ(SystemCount(empty.GetDocument()), 0);
    Build({3, 2});
    EXPECT_EQ(SystemCount(document), 5);
}

TEST_F(SystemGeometryTest, UndoBringsTheLayoutBackByteForByte) {
    Build({3});
    Document::_pageHeight = 10000;
    Document::_pageWidth = 9000;
    // Taken after the page size is set, so both saves are made under the same size and differ only
    // by the edit.
    const std::vector<uint8_t> before = SaveBytes();
    Manager().BeginEdit();
    SpreadSystemsOnPage(document, score->PageAt(0));
    FitSystemsToPageWidth(document);
    ShiftSystemsToLeftMargin(document);
    Manager().EndEdit();
    // Shows that the edit changed something; otherwise the comparison after Undo would prove
    // nothing.
    EXPECT_NE(SaveBytes(), before);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

} // namespace
