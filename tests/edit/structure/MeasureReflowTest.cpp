// Measures dealt into systems and systems onto pages on a score of three
// pages of two systems of three measures: systems keep their counts, what
// does not fit goes into new systems and pages on the model of the last
// ones, and measures share their system's width by their natural widths.
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureScore.h"
#include "edit/structure/SystemGeometry.h"

namespace {

class MeasureReflowTest : public MeasureScore {
protected:
    void PerSystem(int16_t from, int16_t to, int16_t count) {
        InStep([&] {
            SetMeasuresPerSystem(&port, sheet.get(), Doc(), from, to, count);
            ShiftSystemsToLeftMargin(Doc());
        });
    }
    void Insert(int16_t count, int16_t after) {
        InStep([&] { InsertMeasures(&port, sheet.get(), Doc(), count, after); });
    }
    std::vector<int> PageCounts() const {
        std::vector<int> counts;
        for (Page* page : Pages())
            counts.push_back(page->GetSystemCount());
        return counts;
    }
};

TEST_F(MeasureReflowTest, MeasuresShareTheSystemsWidthByTheirNaturalWidths) {
    System* system = Systems().front();
    const std::vector<Measure*> measures = score->MeasuresOf(0);
    InStep([&] {
        system->SetRight(system->GetLeft() + 1000);
        measures[0]->SetNaturalWidth(100);
        measures[1]->SetNaturalWidth(100);
        measures[2]->SetNaturalWidth(200);
        JustifySystemsFrom(Doc(), system);
    });
    EXPECT_EQ(measures[0]->GetWidth(), 250);
    EXPECT_EQ(measures[1]->GetWidth(), 250);
    EXPECT_EQ(measures[2]->GetWidth(), 500);
    EXPECT_EQ(measures[1]->GetLeft(), measures[0]->GetRight());
}

TEST_F(MeasureReflowTest, FewerMeasuresPerSystemPushTheRestOntoANewPage) {
    const std::vector<uint8_t> before = SaveBytes();
    PerSystem(1, 6, 2);
    ExpectConsistent();
    // The later systems take back their three; the two left over go into a
    // new system counted for what it received, on a new page set for as many
    // systems as the others, so that the next measures added go there too.
    EXPECT_EQ(Layout(), (std::vector<int>{2, 2, 3, 3, 3, 3, 2}));
    EXPECT_EQ(PageCounts(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(PageSystemRel::CountSystems(Pages().back()), 1);
    EXPECT_EQ(Systems().back()->GetMeasureCount(), 2);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MeasureReflowTest, ARangeStartingInsideASystemDealsFromItsFirstMeasure) {
    PerSystem(9, 5, 4);
    ExpectConsistent();
    EXPECT_EQ(Layout(), (std::vector<int>{3, 4, 4, 3, 3, 1}));
    EXPECT_EQ(Pages().size(), 3u);
}

TEST_F(MeasureReflowTest, SurplusSystemsFillTheLastPagesFreePlacesFirst) {
    InStep([&] { Pages().back()->SetSystemCount(3); });
    Insert(6, kMeasures);
    ExpectConsistent();
    EXPECT_EQ(Layout(), std::vector<int>(8, 3));
    ASSERT_EQ(Pages().size(), 4u);
    EXPECT_EQ(PageSystemRel::CountSystems(Pages()[2]), 3);
    EXPECT_EQ(PageSystemRel::CountSystems(Pages()[3]), 1);
}

TEST_F(MeasureReflowTest, ManySurplusSystemsAreDealtOntoPagesOfTheLastPagesCount) {
    const std::vector<uint8_t> before = SaveBytes();
    Insert(15, kMeasures);
    ExpectConsistent();
    EXPECT_EQ(Layout(), std::vector<int>(11, 3));
    // Pages of two systems; the last page is set for two though it holds one.
    EXPECT_EQ(PageCounts(), (std::vector<int>{2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(PageSystemRel::CountSystems(Pages().back()), 1);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MeasureReflowTest, EmptySystemsAndPagesGoWithoutWalkingAFreedPage) {
    // More measures per system empty the last page's systems.
    PerSystem(1, kMeasures, 9);
    ExpectConsistent();
    EXPECT_EQ(Layout(), (std::vector<int>{9, 9}));
    EXPECT_EQ(Pages().size(), 1u);
}

} // namespace
