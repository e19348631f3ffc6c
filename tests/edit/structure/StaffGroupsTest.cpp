// The attributes of staff groups, the numbering of the staves, the gap of a
// double staff and the count of groups.
#include "edit/structure/StaffGroups.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The tests call the group functions directly on a built score of three systems with a violin
// staff and a two-staff piano, then measure the staves. The double staff gap is a global, so the
// fixture keeps its value and puts it back.
class StaffGroupsTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // Read before a test can write the global, so TearDown restores the value found here and
        // not one set by a test.
        savedGap = gDoubleStaffSpacing;
        score.emplace().Pages({2, 1}).Preferences(&port).Staves(&port).Measures(2);
        document = score->GetDocument();
    }
    void TearDown() override {
        gDoubleStaffSpacing = savedGap;
        ScoreFixture::TearDown();
    }
    int16_t savedGap = 450;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    Document* document = nullptr;
};

// The two closing zeros keep size and distance to the given group. The lower distance belongs to
// the upper group, so the violin's 300 decides where the piano stands.
TEST_F(StaffGroupsTest, TheDistanceOfOneGroupRestacksTheGroupsBelowInEverySystem) {
    SetStaffGroupAttributes(document, score->ViolinGroup(), "Viola", 80, 300, 0, 0);
    EXPECT_EQ(score->ViolinGroup()->GetName(), "Viola");
    EXPECT_EQ(score->ViolinGroup()->GetLowerDistance(), 300);
    for (size_t s = 0; s < score->Systems().size(); ++s) {
        MultiStaff* violin = score->EntryAt(static_cast<int>(s), 0);
        MultiStaff* piano = score->EntryAt(static_cast<int>(s), 1);
        EXPECT_EQ(violin->GetLineSpace(), 80);
        EXPECT_EQ(piano->GetLineSpace(), ScoreBuilder::kLineSpace); // this group only
        EXPECT_EQ(piano->GetTop(), violin->GetBottom() + 300);
        EXPECT_EQ(score->Systems()[s]->GetHeight(), piano->GetBottom());
    }
}

TEST_F(StaffGroupsTest, SizeAndDistanceForAllReachEveryGroupOfEverySystem) {
    struct Case {
        int16_t sizeForAll;
        int16_t distanceForAll;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}};
    // The order matters because the score is not rebuilt between cases. {1, 0} runs first, while
    // the violin still has its distance of 500; once {0, 1} has given it 700, a case expecting 500
    // would fail.
    for (const Case& c : cases) {
        SetStaffGroupAttributes(document, score->PianoGroup(), "Piano", 90, 700, c.sizeForAll,
                                c.distanceForAll);
        for (size_t s = 0; s < score->Systems().size(); ++s) {
            MultiStaff* violin = score->EntryAt(static_cast<int>(s), 0);
            MultiStaff* piano = score->EntryAt(static_cast<int>(s), 1);
            if (c.sizeForAll == 1) {
                EXPECT_EQ(violin->GetLineSpace(), 90);
            }
            // The staves are stacked again: the piano stands the violin's distance below it.
            const int32_t expectedTop = violin->GetBottom() + (c.distanceForAll == 1 ? 700 : 500);
            EXPECT_EQ(piano->GetTop(), expectedTop);
            EXPECT_EQ(score->Systems()[s]->GetHeight(), piano->GetBottom());
        }
        EXPECT_EQ(score->PianoGroup()->GetLowerDistance(), 700);
        // The piano takes 700 in each case as the group being set; the violin follows only when
        // the distance is for all.
        EXPECT_EQ(score->ViolinGroup()->GetLowerDistance(), c.distanceForAll == 1 ? 700 : 500);
    }
}

TEST_F(StaffGroupsTest, StavesAreNumberedTopDownInEverySystem) {
    // A wrong number on the last staff of the second system, which must come back to 3, as
    // numbering starts again at 1 in each system.
    score->StaffAt(1, 2)->SetNumber(9);
    RenumberSystemStaves(document);
    for (size_t s = 0; s < score->Systems().size(); ++s)
        for (int i = 0; i < ScoreBuilder::kStaffCount; ++i)
            EXPECT_EQ(score->StaffAt(static_cast<int>(s), i)->GetNumber(), i + 1);
}

TEST_F(StaffGroupsTest, ADoubleStaffTakesTheGapOfThePreferencesAndTheSystemFollows) {
    for (int16_t gap : {int16_t(250), int16_t(600)}) {
        gDoubleStaffSpacing = gap;
        // Height and gap are taken before the reset, since the check needs the change. In the
        // second pass the gap goes from 250 to 600, so the height must be height - (250 - 600),
        // which is 350 more.
        const int32_t height = score->SystemAt(0, 0)->GetHeight();
        const int32_t bass = score->StaffAt(0, 2)->GetTop();
        const int32_t current = bass - score->StaffAt(0, 1)->GetBottom();
        ResetDoubleStaffGaps(document);
        for (size_t s = 0; s < score->Systems().size(); ++s)
            EXPECT_EQ(score->StaffAt(static_cast<int>(s), 2)->GetTop() -
                          score->StaffAt(static_cast<int>(s), 1)->GetBottom(),
                      gap);
        EXPECT_EQ(score->SystemAt(0, 0)->GetHeight(), height - (current - gap));
    }
    // Groups are counted, not staves: the piano's two staves count once, giving 2 and not 3.
    EXPECT_EQ(StaffCount(document), 2);
}

TEST_F(StaffGroupsTest, UndoBringsTheGroupsBackByteForByte) {
    const std::vector<uint8_t> before = SaveBytes();
    // All three edits fall between BeginEdit and EndEdit, so one Undo must take them back
    // together.
    Manager().BeginEdit();
    SetStaffGroupAttributes(document, score->ViolinGroup(), "Alto", 90, 800, 1, 1);
    ResetDoubleStaffGaps(document);
    RenumberSystemStaves(document);
    Manager().EndEdit();
    // Without this check the test would also pass if the edits did nothing.
    EXPECT_NE(SaveBytes(), before);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

} // namespace
