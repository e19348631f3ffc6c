/*
 * Checks how a vertical position picks a system, a staff or a measure staff, and which coordinates
 * the searches refuse. Systems and staves are treated as bands with a top and a height, and the
 * gap between two bands is divided in proportion to their heights. The system and staff searches
 * both return what they find and write it into the coordinate passed in. The system search demands
 * that this level is still empty, so its loop builds a fresh coordinate for each case.
 */
#include "display/ZunaClick.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/StaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/SimpleStaff.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

class ZunaClickTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        document = new Document(1);
    }
    // Each call adds another page to the same document, so a test starts from a page without
    // systems.
    Page* NewPage() { return DocumentPageRel::NewPage(document); }
    Document* document = nullptr;
};

struct SystemCase {
    int32_t y;
    int expected; // index of the system
};

TEST_F(ZunaClickTest, TheGapBetweenSystemsIsSharedByTheirHeights) {
    Page* page = NewPage();
    // Tops are 2000, 5000, 6000 and 6100, heights 2000, 1000, 0 and 0. The first gap runs from
    // 4000 to 5000, and the taller system gets two thirds of it. Positions above the first band or
    // below the last go to the nearest system.
    System* systems[] = {new System(0, 2000, 9000, 2000), new System(0, 5000, 9000, 1000),
                         new System(0, 6000, 9000, 0), new System(0, 6100, 9000, 0)};
    for (System* s : systems)
        PageSystemRel::Link(page, s);

    const SystemCase cases[] = {
        {-500, 0},  {4665, 0}, {4666, 1}, // 4000 + 1000 × 2000 / 3000
        {6000, 2},                        // no gap: the next band starts at its top
        {6049, 2},  {6050, 3},            // two bands without height share their gap halfway
        {20000, 3},
    };
    for (const SystemCase& c : cases) {
        // Has to be made inside the loop: the search fills in the system, and a coordinate that
        // already has one fails the assertion tested further down.
        SystemCrd coord(document, page, nullptr);
        EXPECT_EQ(FindSystemAtY(coord, 0, c.y), systems[c.expected]) << "y " << c.y;
        EXPECT_EQ(coord.GetSystem(), systems[c.expected]);
    }
}

TEST_F(ZunaClickTest, APageWithoutSystemsGivesNone) {
    SystemCrd coord(document, NewPage(), nullptr);
    EXPECT_EQ(FindSystemAtY(coord, 0, 100), nullptr);
}

// A failed assertion ends the process, hence the death tests. The second coordinate has a page, so
// it gets past the first check and fails on the system it already names.
TEST_F(ZunaClickTest, TheCoordinateMustNameAPageAndNoSystem) {
    SystemCrd noPage(document, nullptr, nullptr);
    EXPECT_DEATH(FindSystemAtY(noPage, 0, 0), AssertionText("(Page*)PagePar(syscoord)", "ZunaClick", 25));
    Page* page = NewPage();
    SystemCrd withSystem(document, page, new System(0, 0, 10, 10));
    EXPECT_DEATH(FindSystemAtY(withSystem, 0, 0), AssertionText("!(System*)syscoord", "ZunaClick", 26));
}

// Both staves count 4 × 100 = 400 units, so the gap is split in the middle. By its lines alone the
// first staff would have height 0 and no share of the gap, and 699 would go to the second staff.
TEST_F(ZunaClickTest, AOneLineStaffCountsFourOfItsLineSpacesHigh) {
    Page* page = NewPage();
    auto* system = new System(0, 0, 9000, 2000);
    PageSystemRel::Link(page, system);
    SimpleStaff* staves[] = {new SimpleStaff(0, 0, 9000, 1, 100, 1),
                             new SimpleStaff(1000, 0, 9000, 5, 100, 1)};
    for (SimpleStaff* staff : staves)
        SystemStaffRel::Link(system, staff);
    // Bands 0..400 and 1000..1400: the gap splits at 400 + 600 x 400 / 800 = 700.
    const std::pair<int32_t, int> cases[] = {{-100, 0}, {699, 0}, {700, 1}, {5000, 1}};
    for (auto [y, expected] : cases) {
        StaffCrd coord(document, page, system, nullptr, nullptr);
        EXPECT_EQ(FindStaffAtY(coord, 0, y), staves[expected]) << "y " << y;
        EXPECT_EQ(coord.GetStaff(), staves[expected]);
    }
}

TEST_F(ZunaClickTest, TheMeasureStaffSearchNeedsAnEmptyLowerPathAndAStaffOfTheDocument) {
    ScoreBuilder score;
    score.Pages({1});
    System* system = score.SystemAt(0, 0);
    score.Grid(system, {0}, 100, {0, 3000});
    // Already names a measure, which the search is meant to find, so the first assertion fires.
    // The patterns are regular expressions, hence the escaped brackets and stars.
    MeasureStaffCrd placed(score.GetDocument(), nullptr, score.PageAt(0), system, score.GridMeasure(0),
                           nullptr, nullptr);
    EXPECT_DEATH(FindMeasureStaffAt(placed, 10, 10), "!\\(Measure\\*\\)MeasurePar\\(msc\\), file ZunaClick");
    // A staff that draws no document staff.
    SystemStaffRel::Link(system, new SimpleStaff(1000, 0, 6000, 5, 100, 1));
    // This path stops at the system and so passes the check above. Then y 1200 falls in the new
    // staff's band, 1000 to 1400, and that staff has no document staff to look for a measure in.
    MeasureStaffCrd below(score.GetDocument(), nullptr, score.PageAt(0), system, nullptr, nullptr, nullptr);
    EXPECT_DEATH(FindMeasureStaffAt(below, 10, 1200),
                 "doc_staff != NULL && \\(Measure\\*\\)MeasurePar\\(msc\\) != NULL, file ZunaClick");
}

} // namespace
