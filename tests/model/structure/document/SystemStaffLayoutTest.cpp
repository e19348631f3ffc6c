// The vertical layout of a system: staves spread over its height, and the gap
// a removed staff entry leaves closed.
#include "model/structure/document/MeasureWorld.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/StaffWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The tops of the staves of a system from top to bottom, then "| height".
std::string Tops(System* system) {
    std::string tops;
    for (Staff* staff : SystemStaffIterator(system))
        tops += std::to_string(staff->GetTop()) + " ";
    return tops + "| " + std::to_string(system->GetHeight());
}

class SystemStaffLayoutTest : public MeasureWorld {
protected:
    // Staves of the given line counts (line space 100), all at top 0.
    std::vector<SimpleStaff*> Staves(const std::vector<int16_t>& lineCounts) {
        std::vector<SimpleStaff*> staves;
        for (int16_t lines : lineCounts)
            staves.push_back(AddStaff(0, lines));
        return staves;
    }
};

TEST_F(SystemStaffLayoutTest, SpreadStavesSpacesThemOverTheHeight) {
    struct Case {
        std::vector<int16_t> lineCounts;
        int32_t height;
        const char* tops;
    } const cases[] = {
        {{5, 5, 5}, 1200, "0 400 800 | 1200"},
        {{5, 5, 5}, 3000, "0 1000 2000 | 2400"},
        // Never closer than the bottom line of the staff above.
        {{5, 5, 5}, 600, "0 400 800 | 1200"},
        // A one-line staff sits in the middle of a five-line staff's room.
        {{5, 1, 5}, 1200, "0 600 800 | 1200"},
        // The system ends where the lines of its last staff end.
        {{1}, 900, "200 | 200"},
        {{3, 5}, 800, "100 400 | 800"},
        {{}, 900, "| 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tops);
        for (MultiStaff* entry : SystemMultiStaffIterator(system))
            SystemStaffRel::Unlink(entry);
        Staves(c.lineCounts);
        system->_height = c.height;
        EXPECT_EQ(SystemStaffRel::NominalHeight(system), 400 * static_cast<int32_t>(c.lineCounts.size()));
        SystemStaffRel::SpreadStaves(system);
        EXPECT_EQ(Tops(system), c.tops);
    }
}

TEST_F(SystemStaffLayoutTest, CloseGapMovesTheStavesBelowUp) {
    struct Case {
        int removed;
        const char* tops;
    } const cases[] = {
        {0, "0 700 | 1100"}, // the staves below close up to the removed top
        {1, "0 600 | 1000"}, // the staff above stays
        {2, "0 600 | 1000"}, // nothing below: only the height follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        for (MultiStaff* entry : SystemMultiStaffIterator(system))
            SystemStaffRel::Unlink(entry);
        std::vector<SimpleStaff*> staves = {AddStaff(0), AddStaff(600), AddStaff(1300)};
        SystemStaffRel::Unlink(staves[c.removed]);
        SystemStaffRel::CloseGap(staves[c.removed], system);
        EXPECT_EQ(Tops(system), c.tops);
    }
    for (MultiStaff* entry : SystemMultiStaffIterator(system))
        SystemStaffRel::Unlink(entry);
    SimpleStaff* only = AddStaff(500);
    SystemStaffRel::Unlink(only);
    SystemStaffRel::CloseGap(only, system);
    EXPECT_EQ(Tops(system), "| 0");
}

TEST_F(SystemStaffLayoutTest, UndoTakesBackTheSpreading) {
    Staves({5, 5});
    system->_height = 2000;
    Step([&] { SystemStaffRel::SpreadStaves(system); });
    EXPECT_EQ(Tops(system), "0 1000 | 1400");
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(Tops(system), "0 0 | 2000");
}

TEST_F(SystemStaffLayoutTest, ChecksEndTheProgramWithTheirText) {
    EXPECT_DEATH(SystemStaffRel::NominalHeight(nullptr), AssertionText("s", "SystemStaffRel", 33));
    EXPECT_DEATH(SystemStaffRel::SpreadStaves(nullptr), AssertionText("_s", "SystemStaffRel", 40));
}

// The sub-staves of a custom entry count and move one by one. The world's
// system: a violin staff and a piano of two sub-staves, line space 200 (each
// staff 800 high), at tops 0, 1600 and 2800.
class CustomStaffLayoutTest : public StaffWorld {};

TEST_F(CustomStaffLayoutTest, SubStavesAreSpreadOneByOne) {
    EXPECT_EQ(SystemStaffRel::NominalHeight(system), 1200);
    system->_height = 3000;
    SystemStaffRel::SpreadStaves(system);
    EXPECT_EQ(Tops(system), "0 1000 2000 | 2800");
}

TEST_F(CustomStaffLayoutTest, RemovedEntryLeavesNoGap) {
    SystemStaffRel::Unlink(violin);
    SystemStaffRel::CloseGap(violin, system);
    EXPECT_EQ(Tops(system), "0 1200 | 2000");
}

} // namespace
