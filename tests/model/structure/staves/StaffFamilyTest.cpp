// The staff family on a real system: staff steps and ledger lines, custom
// staves with their sub-staves, clones, the lines and names drawn through a
// recording port, staff removal, the consistency checks and the undo of the
// setters.
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/StaffWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StaffFamilyTest : public StaffWorld {
protected:
    // Keeps only the text calls of the log, so a test of names does not depend on the font and
    // origin calls around them.
    std::vector<std::string> DrawnStrings() const {
        std::vector<std::string> drawn;
        for (const PortCall& call : port.CallsNamed("DrawString"))
            drawn.push_back(call.ToString());
        return drawn;
    }
    // Walks the chain of sub-staves from first to last, so the result also shows their order; a
    // group without sub-staves gives an empty list.
    static std::vector<int32_t> Tops(StaffCustom* group) {
        std::vector<int32_t> tops;
        for (StaffBot* s = group->FirstSubStaff(); s; s = StaffCustom::NextSubStaff(s))
            tops.push_back(s->GetTop());
        return tops;
    }
};

TEST_F(StaffFamilyTest, StepFromYCountsHalfSpacesFromTheBottomLine) {
    // Spacing 200, bottom line at 800.
    struct Case {
        int32_t y, step;
    } cases[] = {{800, 0}, {799, 1}, {751, 1}, {700, 2}, {600, 3}, {949, 0}, {950, -1}, {1000, -1}, {0, 9}};
    // Steps grow upward while y grows downward. A y above the bottom line starts at 1 and gains
    // one per full 100 units: 700 gives 1 + 1 = 2, and 0 gives 8 + 1 = 9. Below the line the step
    // stays 0 through 949 and becomes -1 at 950.
    for (const Case& c : cases)
        EXPECT_EQ(violin->StepFromY(c.y), c.step) << c.y;
}

TEST_F(StaffFamilyTest, ALineSpacingOfZeroFromADamagedFileIsRefusedAndGivesTheBottomLine) {
    // With a spacing of zero there is no half space to divide by, so a y on either side of the
    // line must answer 0 instead of failing.
    auto* flat = new SimpleStaff(0, 0, 100, 5, 0, 1);
    EXPECT_EQ(flat->StepFromY(-500), 0);
    EXPECT_EQ(flat->StepFromY(500), 0);
    struct Case {
        int16_t lineCount;
        int32_t lineSpace;
        bool loadable;
    } cases[] = {{5, 200, true}, {1, 1, true}, {5, 0, false}, {5, -200, false}, {0, 200, false}};
    // One line and a spacing of 1 are the smallest values that load.
    for (const Case& c : cases) {
        auto* staff = new StaffBot(0, 0, 100, c.lineCount, c.lineSpace, 1);
        EXPECT_EQ(staff->IsLoadable(), c.loadable) << c.lineCount << " " << c.lineSpace;
        delete staff;
    }
    delete flat;
}

TEST_F(StaffFamilyTest, LedgerLinesAreCountedOutsideTheFiveLines) {
    struct Case {
        int32_t step, count;
    } cases[] = {{0, 0}, {5, 0}, {10, 0}, {11, 1}, {12, 1}, {13, 2}, {-1, -1}, {-2, -1}, {-3, -2}};
    // The sign tells the side: positive above the staff, negative below. Two steps share a count,
    // since a note on a ledger line and one just beyond it need the same lines: 11 and 12 give 1,
    // 13 gives 2.
    for (const Case& c : cases)
        EXPECT_EQ(violin->LedgerLineCount(c.step), c.count) << c.step;
}

TEST_F(StaffFamilyTest, LedgerLinesAreDrawnAndBoundedAroundTheHead) {
    // Centre: 2600 + 400 + (2400 - 400) x 0.001 x 500 + 30 = 4030; half length 200.
    struct Case {
        int32_t step;
        std::vector<std::string> lines;
        Rect rect, area;
    } cases[] = {
        {13,
         {"DrawLine(3830,-200,4230,-200)", "DrawLine(3830,-400,4230,-400)"},
         {3830, -600, 4230, -200},
         {3830, -500, 4230, 100}},
        {-3,
         {"DrawLine(3830,1000,4230,1000)", "DrawLine(3830,1200,4230,1200)"},
         {3830, 1000, 4230, 1400},
         {3830, 700, 4230, 1300}},
        {6, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // The rectangle reaches one spacing of 200 beyond the farthest line: for step 13 that line is
    // at -400, so the top is -600. The area instead runs from half a space inside the staff's
    // outer line to half a space past the farthest ledger line, here 0 + 100 = 100 to -400 - 100 =
    // -500. Step 6 needs no ledger lines, so nothing is drawn and both are empty.
    for (const Case& c : cases) {
        port.Clear();
        violin->DrawLedgerLines(&port, c.step, 500, 2600, 2400, 400, 30);
        std::vector<std::string> lines;
        for (const PortCall& call : port.CallsNamed("DrawLine"))
            lines.push_back(call.ToString());
        EXPECT_EQ(lines, c.lines) << c.step;
        EXPECT_EQ(violin->LedgerLinesRect(c.step, 500, 2600, 2400, 400, 30), c.rect) << c.step;
        EXPECT_EQ(violin->LedgerArea(c.step, 4030, 100), c.area) << c.step;
    }
    // A last argument this far below zero puts the left edge past the right one, which the
    // assertion stops.
    EXPECT_DEATH(violin->LedgerArea(13, 4030, -300), AssertionText("ret.left<ret.right", "Staff", 120));
}

TEST_F(StaffFamilyTest, ACustomStaffStacksItsSubStavesWithTheGap) {
    auto* group = new StaffCustom(0, 2000, 9000, 200, 3, 5, 400, 1);
    // Five lines at 200 make a sub-staff 800 high; with the gap of 400 the tops lie 1200 apart.
    // The group's height is the distance from the first top to the last, 2400, while its bottom
    // adds the last sub-staff's own 800.
    EXPECT_EQ(Tops(group), (std::vector<int32_t>{0, 1200, 2400}));
    EXPECT_EQ(group->GetHeight(), 2400);
    EXPECT_EQ(group->GetBottom(), 3200);
    EXPECT_EQ(group->GetTop(), 0);
    EXPECT_EQ(group->GetStaffCount(), 3);
    EXPECT_EQ(group->GetLineCount(), 5);
    EXPECT_TRUE(group->IsCustom());
    EXPECT_FALSE(static_cast<MultiStaff*>(violin)->IsCustom());

    auto* moved = new StaffCustom(400, 2000, 9000, 200, 3, 5, 400, 1);
    // Moving the group shifts each sub-staff by the same amount, here 1000 - 400 = 600 from tops
    // of 400, 1600 and 2800.
    moved->SetTop(1000);
    EXPECT_EQ(Tops(moved), (std::vector<int32_t>{1000, 2200, 3400}));
    moved->SetLineSpace(250);
    EXPECT_EQ(moved->GetLineSpace(), 250);
    EXPECT_EQ(moved->LastSubStaff()->GetLineSpace(), 250);
}

TEST_F(StaffFamilyTest, ClonesMoveToTheNewLeftEdge) {
    auto* oneLine = new SimpleStaff(300, 2000, 9000, 1, 150, 0);
    // The clone keeps its source's width: 9000 - 2000 = 7000, so the right edge lands at 10000.
    // Top and spacing are carried over too, but the clone has five lines and flag 1 whatever this
    // one-line source held. The sub-staves of a cloned group below do keep their single line.
    auto* simpleClone = static_cast<SimpleStaff*>(oneLine->CloneAt(3000));
    EXPECT_EQ(simpleClone->Staff::GetLeft(), 3000);
    EXPECT_EQ(simpleClone->GetRight(), 10000);
    EXPECT_EQ(simpleClone->Staff::GetTop(), 300);
    EXPECT_EQ(simpleClone->Staff::GetLineSpace(), 150);
    EXPECT_EQ(simpleClone->GetLineCount(), 5);
    EXPECT_EQ(simpleClone->GetFlag(), 1);

    auto* oneLineGroup = new StaffCustom(0, 2000, 9000, 150, 2, 1, 400, 1);
    auto* groupClone = static_cast<StaffCustom*>(oneLineGroup->CloneAt(3000));
    EXPECT_EQ(groupClone->GetStaffCount(), 2);
    EXPECT_EQ(Tops(groupClone), Tops(oneLineGroup));
    for (StaffBot* s = groupClone->FirstSubStaff(); s; s = StaffCustom::NextSubStaff(s)) {
        EXPECT_EQ(s->GetLineCount(), 1);
        EXPECT_EQ(s->GetLeft(), 3000);
        EXPECT_EQ(s->GetRight(), 10000);
    }
}

TEST_F(StaffFamilyTest, EveryStaffFindsItsSystem) {
    EXPECT_EQ(violin->GetSystem(), system);
    EXPECT_EQ(piano->LastSubStaff()->GetSystem(), system);
    EXPECT_EQ(static_cast<MultiStaff*>(violin)->FirstStaff(), violin);
    EXPECT_EQ(piano->FirstStaff(), piano->FirstSubStaff());
    EXPECT_EQ(piano->GetLowerDistance(), 800);
}

TEST_F(StaffFamilyTest, LinesAreDrawnWithTheThicknessSettingAtTheSystemsPlace) {
    int16_t saved = GetPrefStaffLineThickness();
    int32_t three = 3;
    // The scaling changes its argument in place, so from here on this variable holds three device
    // units in the port's own units; the expected pen is one less than that.
    port.ScaleFromDevice(three);
    struct Case {
        int16_t thickness;
        std::string pen;
    } cases[] = {{0, "SetPenSize(0,0)"},
                 {3, "SetPenSize(" + std::to_string(three - 1) + "," + std::to_string(three - 1) + ")"}};
    for (const Case& c : cases) {
        // The setting is shared by the whole process, which is why the old value is put back after
        // the loop.
        SetPrefStaffLineThickness(c.thickness);
        port.Clear();
        static_cast<Staff*>(violin)->Draw(&port, page, false);
        EXPECT_EQ(port.Log(),
                  (std::vector<std::string>{"SetOrigin(1500,-1500)", c.pen, "DrawLine(2000,0,9000,0)",
                                            "DrawLine(2000,200,9000,200)", "DrawLine(2000,400,9000,400)",
                                            "DrawLine(2000,600,9000,600)", "DrawLine(2000,800,9000,800)",
                                            "SetPenSize(1,1)", "SetOrigin(0,0)"}));
    }
    SetPrefStaffLineThickness(saved);

    port.Clear();
    piano->DrawLines(&port);
    // Two sub-staves of five lines each; the last line lies at 2800 + 800 = 3600.
    EXPECT_EQ(port.CallsNamed("DrawLine").size(), 10u);
    EXPECT_EQ(port.CallsNamed("DrawLine").back().ToString(), "DrawLine(2000,3600,9000,3600)");
}

TEST_F(StaffFamilyTest, StaffBoundsReachASpacingBelowTheBottomLine) {
    RectList rects;
    static_cast<Staff*>(violin)->AddBoundsToRegion(&port, page, rects, nullptr);
    // On the page the staff runs from 2000 - 1500 = 500 to 7500 and from 1500 to 2300. One spacing
    // below makes the bottom 2500, and a margin of 42 on all four sides gives the rectangle.
    EXPECT_EQ(rects, (RectList{{458, 1458, 7542, 2542}}));
}

TEST_F(StaffFamilyTest, NamesAreDrawnLeftOfTheEntriesInTheNameFont) {
    MultiStaff::SetNameIndent(300);
    static_cast<MultiStaff*>(violin)->Draw(&port, page, false);
    piano->Draw(&port, page, false);
    // Violon: 60 wide, x = 2000 - 300 - 60 - 50, centre 400, baseline 400 + 8 / 2.
    // Piano: 50 wide, centre (3600 - 1600) / 2 + 1600.
    EXPECT_EQ(DrawnStrings(), (std::vector<std::string>{"DrawString(\"Violon\",1590,404)",
                                                        "DrawString(\"Piano\",1600,2604)"}));
    EXPECT_EQ(port.CallsNamed("SetFont").size(), 2u);
    EXPECT_EQ(port.CallsNamed("SetOrigin").front().ToString(), "SetOrigin(1500,-1500)");
    EXPECT_EQ(port.CallsNamed("SetOrigin").back().ToString(), "SetOrigin(0,0)");

    // At the first measure (600 into the system), in page units.
    RectList rects;
    // The system starts at 500 on the page, so the measure is at 1100. Less the indent of 300 and
    // the 50 units of space, the name ends at 750 and, being 60 wide, starts at 690. Its height of
    // 8 is centred on 1500 + 400 = 1900.
    static_cast<MultiStaff*>(violin)->AddBoundsToRegion(&port, page, rects, nullptr);
    EXPECT_EQ(rects, (RectList{{690, 1896, 750, 1904}}));
}

TEST_F(StaffFamilyTest, NameBoundsNeedAMeasureInTheSystem) {
    System* bare = NewSystem(page, 9000, 6000, 16000);
    auto* staff = new SimpleStaff(0, 9000, 16000, 5, 200, 1);
    Enter(bare, staff, "Alto");
    RectList rects;
    // Name bounds are placed from the first measure, and this system was given none, so the search
    // for it must stop the program.
    EXPECT_DEATH(static_cast<MultiStaff*>(staff)->AddBoundsToRegion(&port, page, rects, nullptr),
                 AssertionText("mis", "MultiStaff", 92));
}

TEST_F(StaffFamilyTest, RemovingACustomStaffHandsEverySubStaffToTheRemoval) {
    // Static because the removal installed below is a lambda without captures; it is cleared first
    // since it keeps its content if the test runs again in the same process.
    static std::vector<Staff*> removed;
    removed.clear();
    StaffBot* first = piano->FirstSubStaff();
    StaffBot* last = piano->LastSubStaff();
    // Without an installed removal (a test run before may have installed the
    // structure editing's one in this process).
    MultiStaff::SetStaffRemoval(nullptr);
    EXPECT_DEATH(piano->RemoveStaves(nullptr, system),
                 AssertionText("RemoveStaffFromSystem", "MultiStaff", 52));
    MultiStaff::SetStaffRemoval([](WindowZuna*, System* from, Staff* staff) {
        // By the time the removal is called, a sub-staff must already be unlinked from its custom
        // staff.
        if (auto* sub = dynamic_cast<StaffBot*>(staff)) {
            EXPECT_EQ(StaffCustomStaffBotRel::GetStaffCustom(sub), nullptr);
        }
        EXPECT_NE(from, nullptr);
        removed.push_back(staff);
    });
    uint32_t freeBytes = Pool().FreeBytes();
    piano->RemoveStaves(nullptr, system);
    // Only the pointers are compared: the sub-staves have been freed by now and must not be read.
    EXPECT_EQ(removed, (std::vector<Staff*>{first, last}));
    EXPECT_EQ(piano->FirstSubStaff(), nullptr);
    EXPECT_GT(Pool().FreeBytes(), freeBytes); // both freed
    removed.clear();
    // A simple staff has no sub-staves, so it hands over itself.
    static_cast<MultiStaff*>(violin)->RemoveStaves(nullptr, system);
    EXPECT_EQ(removed, (std::vector<Staff*>{violin}));
    MultiStaff::SetStaffRemoval(nullptr);
}

TEST_F(StaffFamilyTest, ConsistencyChecks) {
    auto* empty = new StaffCustom(0, 0, 100, 200, 0, 5, 400, 1);
    EXPECT_DEATH(StaffCustom::AddStaff(nullptr, piano->FirstSubStaff()),
                 AssertionText("_sc && _sb", "StaffCustom", 31));
    EXPECT_DEATH(StaffCustom::AddStaff(empty, nullptr), AssertionText("_sc && _sb", "StaffCustom", 31));
    // An empty group has no sub-staff to take the line count from.
    EXPECT_DEATH(empty->GetLineCount(), AssertionText("sb", "StaffCustom", 56));
    Enter(system, empty, "Vide");
    EXPECT_DEATH(empty->Draw(&port, page, false), AssertionText("st", "MultiStaff", 67));
}

TEST_F(StaffFamilyTest, SettersAreUndoneAndRedone) {
    StaffBot* sub = piano->LastSubStaff();
    // All seven changes fall into one step, so a single Undo must bring them all back. Moving the
    // piano from 1600 to 2000 also moves its last sub-staff from 2800 to 3200, which shows that
    // the sub-staves are saved along with their group.
    Step([&] {
        violin->Staff::SetTop(300);
        violin->Staff::SetLineSpace(250);
        violin->SetLeft(2100);
        violin->SetRight(8900);
        violin->SetNumber(2);
        violinGroup->SetLowerDistance(900);
        piano->SetTop(2000);
    });
    auto state = [&] {
        return std::vector<int32_t>{violin->Staff::GetTop(),
                                    violin->Staff::GetLineSpace(),
                                    violin->Staff::GetLeft(),
                                    violin->GetRight(),
                                    violin->GetNumber(),
                                    violinGroup->GetLowerDistance(),
                                    sub->GetTop()};
    };
    std::vector<int32_t> after{300, 250, 2100, 8900, 2, 900, 3200};
    EXPECT_EQ(state(), after);
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(state(), (std::vector<int32_t>{0, 200, 2000, 9000, 0, 800, 2800}));
    MemoryManager::Instance()->Redo();
    EXPECT_EQ(state(), after);
}

TEST_F(StaffFamilyTest, ObjectsDeletedThroughABaseComeBackWholeOnUndo) {
    auto* spare = new SimpleStaff(0, 0, 100, 5, 200, 1);
    auto* group = new StaffCustom(0, 0, 100, 200, 0, 5, 400, 1);
    auto* sub = new StaffBot(0, 0, 100, 3, 200, 1);
    MultiStaff* entries[] = {spare, group};
    Staff* staff = sub;
    // The objects are deleted through pointers to a base, which need not point at the start of the
    // whole object. Undo has to bring back the complete object at its old address, because the
    // pointers kept here are used again afterwards.
    Step([&] {
        for (MultiStaff* entry : entries)
            delete entry;
        delete staff;
    });
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(entries[0]->GetHeight(), 800);
    // The simple staff is read through both of its bases, so each part must have been restored;
    // four spaces of 200 give 800. The IsCustom calls show that virtual calls still reach the
    // right class, and the three-line sub-staff gives 2 x 200 = 400.
    EXPECT_EQ(static_cast<Staff*>(spare)->GetHeight(), 800);
    EXPECT_FALSE(entries[0]->IsCustom());
    EXPECT_TRUE(entries[1]->IsCustom());
    EXPECT_EQ(staff->GetHeight(), 400);
}

} // namespace
