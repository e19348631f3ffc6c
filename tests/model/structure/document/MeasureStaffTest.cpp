/*
 * Tests the grid in which document staves are rows, measures are columns and a measure staff sits
 * at each crossing, together with the voices below it. It also covers finding a replaced staff
 * again, moving time elements when the beat unit changes, and walking a system's staves through
 * custom groups. One fixture builds the grid and the other a system with a group; both make their
 * links in the order in which the tests expect to read them back. Failed lookups are expected to
 * end in an assertion, not in a null result.
 */
#include "model/structure/document/MeasureWorld.h"

#include "model/notes/Chords.h"
#include "model/notes/TimeOn.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Measures and measure staves of a grid: three measures across two document
// staves, each measure staff drawn on its row's staff.
class MeasureGridTest : public MeasureWorld {
protected:
    // Document staves and staves come first because each measure staff is made from a row's pair
    // and a measure. Column c spans 2000 * (c + 1) to 2000 * (c + 2), so the measures touch and
    // lie between 2000 and 8000.
    void SetUp() override {
        MeasureWorld::SetUp();
        for (int row = 0; row < 2; ++row) {
            docStaves[row] = AddDocStaff();
            staves[row] = AddStaff(800 * row, 5, docStaves[row]);
        }
        for (int column = 0; column < 3; ++column) {
            measures[column] = AddMeasure(2000 * (column + 1), 2000 * (column + 2));
            for (int row = 0; row < 2; ++row)
                cells[row][column] =
                    DocMeasureStaffRel::NewMeasureStaff(docStaves[row], measures[column], staves[row]);
        }
    }
    DocStaff* docStaves[2];
    SimpleStaff* staves[2];
    Measure* measures[3];
    // Indexed by row first, then by column: cells[1][2] belongs to the second document staff and
    // the third measure.
    MeasureStaff* cells[2][3];
};

TEST_F(MeasureGridTest, NewMeasureStavesJoinTheirRowAndTheirMeasure) {
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            MeasureStaff* cell = cells[row][column];
            EXPECT_EQ(DocMeasureStaffRel::GetDocStaff(cell), docStaves[row]);
            EXPECT_EQ(DocMeasureStaffRel::GetMeasure(cell), measures[column]);
            EXPECT_EQ(cell->GetStaff(), staves[row]);
            EXPECT_EQ(cell->_value32, 0);
            EXPECT_EQ(DocMeasureStaffRel::FindMeasureStaff(measures[column], docStaves[row]), cell);
            // Next and previous run along one document staff from measure to measure and give null
            // at both ends of the row.
            EXPECT_EQ(DocMeasureStaffRel::NextMeasureStaff(cell),
                      column < 2 ? cells[row][column + 1] : nullptr);
            EXPECT_EQ(DocMeasureStaffRel::PreviousMeasureStaff(cell),
                      column > 0 ? cells[row][column - 1] : nullptr);
        }
    // Within a measure the order is that of creation, and SetUp makes row 0 before row 1.
    EXPECT_EQ(ChildrenOf<MeasureMeasureStaffRel>(measures[1]),
              (std::vector<MeasureStaff*>{cells[0][1], cells[1][1]}));
    EXPECT_EQ(measures[2]->GetFirstStaff(), staves[0]);
    // A measure without measure staves has no first staff and answers null instead of asserting.
    EXPECT_EQ((new Measure(0))->GetFirstStaff(), nullptr);
}

TEST_F(MeasureGridTest, LookupsStopOnWhatIsNotThere) {
    // Belongs to no measure, so looking for its measure staff runs off the end of the list and
    // asserts. Death tests run the call in a child process, so the grid stays intact here.
    DocStaff* stranger = AddDocStaff();
    EXPECT_DEATH(DocMeasureStaffRel::NewMeasureStaff(nullptr, measures[0], staves[0]),
                 AssertionText("_d && _m", "DocMeasureStaffRel", 13));
    EXPECT_DEATH(DocMeasureStaffRel::FindMeasureStaff(measures[0], nullptr),
                 AssertionText("_m && doc_staff", "DocMeasureStaffRel", 32));
    EXPECT_DEATH(DocMeasureStaffRel::FindMeasureStaff(measures[0], stranger),
                 AssertionText("0", "DocMeasureStaffRel", 36));
    // The voice lives in the first measure, so a search in the second cannot find it.
    Voice* voice = MeasureStaffVoiceRel::NewVoice(cells[0][0], 1);
    EXPECT_DEATH(MeasureStaffVoiceRel::FindMeasureStaff(measures[1], voice),
                 AssertionText("0", "MeasureStaffVoiceRel", 19));
}

TEST_F(MeasureGridTest, VoicesAreMadeInOrderAndFoundThroughTheirMeasure) {
    Voice* v1 = MeasureStaffVoiceRel::NewVoice(cells[1][2], 1);
    // Number 2 is skipped on purpose: the number is the one passed in, not the position in the
    // list.
    Voice* v3 = MeasureStaffVoiceRel::NewVoice(cells[1][2], 3);
    EXPECT_EQ(ChildrenOf<MeasureStaffVoiceRel>(cells[1][2]), (std::vector<Voice*>{v1, v3}));
    EXPECT_EQ(v3->GetNumber(), 3);
    EXPECT_EQ(MeasureStaffVoiceRel::GetMeasureStaff(v3), cells[1][2]);
    EXPECT_EQ(MeasureStaffVoiceRel::FindMeasureStaff(measures[2], v3), cells[1][2]);

    // A voice is empty exactly while no symbol is linked to it, so unlinking the chord makes it
    // empty again.
    EXPECT_TRUE(v1->IsEmpty());
    auto* chord = New<Chords>();
    VoiceVoiceSymbolRel::Link(v1, chord);
    EXPECT_FALSE(v1->IsEmpty());
    VoiceVoiceSymbolRel::Unlink(chord);
    EXPECT_TRUE(v1->IsEmpty());

    // Taken out and deleted, as the structure editing does; undo brings it back.
    Step([&] {
        // Taken out of the list before it is deleted, so the measure staff keeps no link to a dead
        // voice. The parent may be passed as null.
        MeasureStaffVoiceRel::Unlink(nullptr, v3);
        delete v3;
    });
    EXPECT_EQ(ChildrenOf<MeasureStaffVoiceRel>(cells[1][2]), std::vector<Voice*>{v1});
    // The voice returns at its old address, so the pointer kept in v3 can be compared and read
    // again.
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(ChildrenOf<MeasureStaffVoiceRel>(cells[1][2]), (std::vector<Voice*>{v1, v3}));
    EXPECT_EQ(v3->GetNumber(), 3);
}

TEST_F(MeasureGridTest, UpdateStaffFindsTheRebuiltStaffAndUndoGivesTheOldOneBack) {
    // The second row's staff is replaced in the system, as adding or removing a staff does.
    SimpleStaff* rebuilt = nullptr;
    Step([&] {
        // The old staff leaves both the system and its document staff before the new one joins
        // them, so the lookup can find just one staff for the row.
        SystemStaffRel::Unlink(staves[1]);
        DocStaffStaffRel::Unlink(nullptr, staves[1]);
        rebuilt = AddStaff(900, 5, docStaves[1]);
        for (int column = 0; column < 3; ++column) {
            cells[1][column]->UpdateStaff();
            // The first row is updated too, to show that a staff still in place is found again and
            // kept.
            cells[0][column]->UpdateStaff();
        }
    });
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(cells[1][column]->GetStaff(), rebuilt);
        EXPECT_EQ(cells[0][column]->GetStaff(), staves[0]);
    }
    MemoryManager::Instance()->Undo();
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(cells[1][column]->GetStaff(), staves[1]);

    // The staff stays linked to its document staff but is in no system, and that alone makes
    // UpdateStaff assert.
    SystemStaffRel::Unlink(staves[1]);
    EXPECT_DEATH(cells[1][0]->UpdateStaff(), AssertionText("staff", "MeasureStaff", 42));
}

// Time elements of a measure at (beat, clock), linked in order.
TEST_F(MeasureGridTest, ChangingTheBeatUnitKeepsTimeElementsInPlace) {
    // Elements keep their distance from the start of the measure. Beats count from 1, and 16000
    // clocks are half a beat of any unit. From 4 to 8, (2, 16000) is 1.5 beats in, which makes 3
    // new beats and so (4, 0). From 8 to 4, (3, 16000) is 2.5 beats in, which makes 1.25 new beats
    // and so (2, 8000).
    const struct {
        int16_t from, to;
        std::vector<std::pair<int16_t, int16_t>> before, after;
    } cases[] = {
        {4, 8, {{2, 16000}, {1, 0}}, {{4, 0}, {1, 0}}},
        {8, 4, {{4, 0}, {3, 16000}}, {{2, 16000}, {2, 8000}}},
        // 6 counts as 4 for the rescaling, 3 as 2.
        {4, 6, {{2, 16000}}, {{2, 16000}}},
        {3, 4, {{2, 0}}, {{3, 0}}},
        {4, 4, {{2, 7}}, {{2, 7}}},
        // A unit of 0 (a damaged file) moves nothing.
        {0, 4, {{2, 7}}, {{2, 7}}},
    };
    for (const auto& c : cases) {
        Measure* measure = new Measure(0);
        // Set directly, so that the call under test is the only one that rescales.
        measure->_beatUnit = c.from;
        std::vector<TimeOn*> elements;
        for (auto [beat, clock] : c.before) {
            auto* element = New<TimeOn>();
            element->_beat = beat;
            element->_clock = clock;
            // SetBeatUnit can reach an element only through this list of the measure.
            SingleAggregation<3>::AddLast(&measure->_timeElements, &element->_measure);
            elements.push_back(element);
        }
        // The edit is opened by hand because the result of EndEdit tells whether anything was
        // recorded.
        MemoryManager::Instance()->BeginEdit();
        measure->SetBeatUnit(c.to);
        // The same unit again changes nothing and so makes no step to undo.
        const bool changed = MemoryManager::Instance()->EndEdit();
        EXPECT_EQ(changed, c.from != c.to) << c.from << "->" << c.to;
        EXPECT_EQ(measure->GetBeatUnit(), c.to);
        for (size_t i = 0; i < elements.size(); ++i) {
            EXPECT_EQ(elements[i]->_beat, c.after[i].first) << c.from << "->" << c.to;
            EXPECT_EQ(elements[i]->_clock, c.after[i].second) << c.from << "->" << c.to;
        }
        // A case with equal units made no step, so there is nothing of its own to undo. From 0 to
        // 4 there is a step, since the unit changes even though the elements stay.
        if (changed) MemoryManager::Instance()->Undo();
        EXPECT_EQ(measure->GetBeatUnit(), c.from);
        EXPECT_EQ(elements[0]->_beat, c.before[0].first);
        EXPECT_EQ(elements[0]->_clock, c.before[0].second);
    }
}

// A system of a simple staff, a custom group of three sub-staves and another simple staff.
class SystemStaffIteratorTest : public MeasureWorld {
protected:
    // Linking order is walking order: the group has to be linked between the two AddStaff calls
    // for its sub-staves to come between "a" and "c".
    void SetUp() override {
        MeasureWorld::SetUp();
        first = AddStaff(0);
        group = New<StaffCustom>();
        SystemStaffRel::Link(system, group);
        for (StaffBot*& sub : subs) {
            sub = New<StaffBot>();
            StaffCustomStaffBotRel::Link(group, sub);
        }
        last = AddStaff(3000);
        // Null has a name so that the end of a walk can be printed. The group has none, so `at`
        // would throw if the iterator ever returned the group itself.
        names = {{first, "a"},    {subs[0], "b1"}, {subs[1], "b2"},
                 {subs[2], "b3"}, {last, "c"},     {nullptr, "-"}};
    }
    // An 'n' steps forward and any other letter steps back; the names met are joined with spaces.
    std::string Yield(SystemStaffIterator& it, const std::string& steps) {
        std::string out;
        for (char step : steps)
            out += (out.empty() ? "" : " ") + names.at(step == 'n' ? it.Next() : it.Previous());
        return out;
    }
    SimpleStaff* first = nullptr;
    SimpleStaff* last = nullptr;
    StaffCustom* group = nullptr;
    StaffBot* subs[3] = {};
    std::map<Staff*, std::string> names;
};

TEST_F(SystemStaffIteratorTest, WalksEveryStaffDescendingIntoGroups) {
    SystemStaffIterator walk(system);
    // Seven steps over five staves: once past the end, the iterator goes on returning null.
    EXPECT_EQ(Yield(walk, "nnnnnnn"), "a b1 b2 b3 c - -");

    SystemStaffIterator placed;
    // SetChild places the iterator so that the next step in either direction gives that child
    // itself. Going back into a group starts at its last sub-staff.
    placed.SetChild(group);
    EXPECT_EQ(Yield(placed, "p"), "b3");
    placed.SetChild(first);
    EXPECT_EQ(Yield(placed, "n"), "a");
    // A sub-staff places the iterator at the start of its group, so the walk gives b1 before b2
    // although b2 was asked for.
    placed.SetStaff(subs[1]);
    EXPECT_EQ(Yield(placed, "nn"), "b1 b2");
    placed.SetStaff(last);
    EXPECT_EQ(Yield(placed, "nn"), "c -");
    placed.SetChild(last);
    EXPECT_EQ(Yield(placed, "pppppp"), "c b3 b2 b1 a -");

    auto* empty = New<System>();
    SystemStaffIterator none(empty);
    EXPECT_EQ(Yield(none, "n"), "-");
}

} // namespace
