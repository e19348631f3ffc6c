/*
 * Checks how a vertical position on a page picks a system. The finder gets a coordinate that names
 * the page but no system, returns the system it chose and stores it in the coordinate too.
 * Positions above the first system or below the last go to the nearest one.
 */
#include "edit/ZunaClick.h"
#include "model/structure/Document.h"
#include "model/structure/DocumentPageRel.h"
#include "model/structure/Page.h"
#include "model/structure/PageSystemRel.h"
#include "model/structure/System.h"
#include "model/structure/SystemCrd.h"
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
    Page* NewPage() { return DocumentPageRel::NewPage(document); }
    Document* document = nullptr;
};

struct SystemCase {
    int32_t y;
    int expected; // index of the system
};

TEST_F(ZunaClickTest, TheGapBetweenSystemsIsSharedByTheirHeights) {
    Page* page = NewPage();
    // Top and height are the second and fourth numbers, so the first system ends at 4000, the
    // second covers 5000 to 6000, and the last two have no height.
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
        // Made anew for each case, because the finder fills in the system and refuses a coordinate
        // that already has one.
        SystemCrd coord(document, page, nullptr);
        EXPECT_EQ(FindSystemAtY(coord, 0, c.y), systems[c.expected]) << "y " << c.y;
        EXPECT_EQ(coord.GetSystem(), systems[c.expected]);
    }
}

TEST_F(ZunaClickTest, APageWithoutSystemsGivesNone) {
    SystemCrd coord(document, NewPage(), nullptr);
    EXPECT_EQ(FindSystemAtY(coord, 0, 100), nullptr);
}

TEST_F(ZunaClickTest, TheCoordinateMustNameAPageAndNoSystem) {
    SystemCrd noPage(document, nullptr, nullptr);
    // The expected message quotes the asserted expression, so rewording that assertion breaks this
    // test.
    EXPECT_DEATH(FindSystemAtY(noPage, 0, 0), AssertionText("(Page*)PagePar(syscoord)", "ZunaClick", 25));
    Page* page = NewPage();
    SystemCrd withSystem(document, page, new System(0, 0, 10, 10));
    EXPECT_DEATH(FindSystemAtY(withSystem, 0, 0), AssertionText("!(System*)syscoord", "ZunaClick", 26));
}

} // namespace
