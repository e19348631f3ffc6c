// The horizontal layout of a system: measures added, the system's width shared
// among them, and barlines made to agree where neighbouring measures meet.
#include "model/structure/document/MeasureWorld.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class SystemMeasureLayoutTest : public MeasureWorld {
protected:
    // A new system of the page at left..right with a measure for every natural width.
    System* Lay(int32_t left, int32_t right, const std::vector<int32_t>& naturalWidths) {
        System* laid = New<System>();
        laid->_left = left;
        laid->_right = right;
        PageSystemRel::Link(page, laid);
        for (int32_t width : naturalWidths) {
            auto* measure = new Measure(0);
            measure->SetNaturalWidth(width);
            SystemMeasureRel::Link(laid, measure);
        }
        return laid;
    }
    // "left..right" of each measure of the system, from the left.
    std::string Ranges(System* of = nullptr) {
        std::string ranges;
        for (Measure* measure : Measures(of ? of : system))
            ranges += (ranges.empty() ? "" : " ") + std::to_string(measure->GetLeft()) + ".." +
                      std::to_string(measure->GetRight());
        return ranges;
    }
    static std::vector<Measure*> Measures(System* of) { return ChildrenOf<SystemMeasureRel>(of); }
    // Measures numbered from 1, each with the given left and right barline kinds.
    std::vector<Measure*> Barred(const std::vector<std::pair<uint8_t, uint8_t>>& kinds) {
        std::vector<Measure*> measures;
        for (auto [left, right] : kinds) {
            Measure* measure = AddMeasure(0, 0);
            measure->SetNumber(static_cast<int16_t>(measures.size() + 1));
            measure->SetLeftBarline(left);
            measure->SetRightBarline(right);
            measures.push_back(measure);
        }
        return measures;
    }
};

TEST_F(SystemMeasureLayoutTest, SpreadEvenlyTilesTheWidthExactly) {
    struct Case {
        int32_t left, right;
        int measures;
        const char* ranges;
    } const cases[] = {
        {1000, 1999, 4, "1000..1249 1249..1499 1499..1749 1749..1999"},
        {0, 1000, 3, "0..333 333..666 666..1000"},
        {-500, 500, 2, "-500..0 0..500"},
        {2000, 9000, 1, "2000..9000"},
        {2000, 2001, 3, "2000..2001 2000..2001 2000..2001"}, // too narrow: each at least one unit
        {2000, 9000, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        System* laid = Lay(c.left, c.right, std::vector<int32_t>(c.measures, 0));
        SystemMeasureRel::SpreadEvenly(laid);
        EXPECT_EQ(Ranges(laid), c.ranges);
    }
}

TEST_F(SystemMeasureLayoutTest, JustifySharesTheWidthByNaturalWidthsInSinglePrecision) {
    struct Case {
        int32_t left, right;
        std::vector<int32_t> naturalWidths;
        const char* ranges;
    } const cases[] = {
        {0, 1000, {100, 100, 200}, "0..250 250..500 500..1000"},
        {0, 1000, {100, 300}, "0..250 250..1000"},
        {2000, 9000, {1, 1}, "2000..5500 5500..9000"},
        // Truncated shares leave the last measure short of the system's end.
        {0, 1000, {100, 100, 100}, "0..333 333..666 666..999"},
        // 2048 x 8197 / 2049 = 8192.9995 rounds to 8193 in single precision.
        {0, 8197, {2048, 1}, "0..8193 8193..8197"},
        // Positions beyond 2^24 are summed in single precision too.
        {16777217, 16778217, {100, 100, 200}, "16777217..16777466 16777467..16777718 16777717..16778216"},
        // A measure without natural width keeps one unit.
        {0, 1000, {0, 100}, "0..1 0..1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        System* laid = Lay(c.left, c.right, c.naturalWidths);
        SystemMeasureRel::Justify(laid);
        EXPECT_EQ(Ranges(laid), c.ranges);
    }
}

// A damaged document may hold natural widths that add up to nothing: the
// width is then shared evenly instead of divided by zero.
TEST_F(SystemMeasureLayoutTest, JustifyWithoutNaturalWidthSpreadsEvenly) {
    struct Case {
        std::vector<int32_t> naturalWidths;
        const char* ranges;
    } const cases[] = {
        {{0, 0, 0}, "0..333 333..666 666..1000"},
        {{-50, 50}, "0..500 500..1000"},
        {{-100, 20}, "0..500 500..1000"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        System* laid = Lay(0, 1000, c.naturalWidths);
        SystemMeasureRel::Justify(laid);
        EXPECT_EQ(Ranges(laid), c.ranges);
    }
}

TEST_F(SystemMeasureLayoutTest, SetXRangeKeepsAtLeastOneUnit) {
    struct Case {
        int32_t left, right;
        const char* range;
    } const cases[] = {{500, 500, "500..501"}, {600, 400, "600..601"}, {100, 200, "100..200"}};
    Measure* measure = AddMeasure(0, 0);
    for (const Case& c : cases) {
        SystemMeasureRel::SetXRange(measure, c.left, c.right);
        EXPECT_EQ(Ranges(), c.range);
    }
}

// What the structure editing does when it adds measures to a system: new empty
// measures, spread evenly, their widths kept as natural widths; justifying
// later shares the width by those.
TEST_F(SystemMeasureLayoutTest, AddedMeasuresAreSpreadAndKeepTheirWidths) {
    Measure* first = AddMeasure(2000, 9000);
    SystemMeasureRel::AddMeasures(system, 3);
    EXPECT_EQ(SystemMeasureRel::CountMeasures(system), 4);
    std::vector<Measure*> measures = Measures(system);
    ASSERT_EQ(measures.size(), 4u);
    EXPECT_EQ(measures[0], first);
    for (Measure* added : {measures[1], measures[2], measures[3]}) {
        EXPECT_EQ(SystemMeasureRel::GetSystem(added), system);
        EXPECT_EQ(added->GetLeftBarline(), Measure::kSingle);
        EXPECT_EQ(added->GetBeats(), 4);
        EXPECT_TRUE(ChildrenOf<MeasureMeasureStaffRel>(added).empty());
    }
    SystemMeasureRel::SpreadEvenly(system);
    SystemMeasureRel::KeepNaturalWidths(system);
    EXPECT_EQ(Ranges(), "2000..3750 3750..5500 5500..7250 7250..9000");
    for (Measure* measure : measures)
        EXPECT_EQ(measure->GetNaturalWidth(), 1750);
    measures[3]->SetNaturalWidth(3500);
    SystemMeasureRel::Justify(system);
    EXPECT_EQ(Ranges(), "2000..3400 3400..4800 4800..6200 6200..9000");
}

TEST_F(SystemMeasureLayoutTest, UndoTakesBackALayoutStep) {
    System* laid = Lay(0, 1000, {100, 300});
    Step([&] { SystemMeasureRel::SpreadEvenly(laid); });
    Step([&] {
        SystemMeasureRel::AddMeasures(laid, 2);
        SystemMeasureRel::Justify(laid);
    });
    EXPECT_EQ(Ranges(laid), "0..250 250..1000 1000..1001 1000..1001");
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(Ranges(laid), "0..500 500..1000");
    MemoryManager::Instance()->Redo();
    EXPECT_EQ(Ranges(laid), "0..250 250..1000 1000..1001 1000..1001");
}

// MatchPreviousBarline sets the previous measure's right barline from this
// measure's left one; MatchNextBarline the mirror. Same table both ways.
TEST_F(SystemMeasureLayoutTest, NeighbouringBarlinesAgree) {
    struct Case {
        uint8_t kind, neighbourBefore, neighbourAfter;
    } const cases[] = {
        {0, 1, 0}, {4, 2, 4}, {5, 3, 5}, {0, 5, 0}, // copied
        {1, 1, 1}, {1, 2, 2}, {2, 1, 1}, {2, 2, 2}, // a repeat or thick barline stays
        {1, 0, 0}, {1, 3, 0}, {2, 4, 0}, {2, 5, 0}, // anything else becomes single
        {3, 4, 4}, {3, 1, 0}, {3, 3, 0}, {3, 0, 0}, // only a missing barline stays
    };
    auto [one, two] = std::pair{AddMeasure(0, 0), AddMeasure(0, 0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " against " << int(c.neighbourBefore));
        two->SetLeftBarline(c.kind);
        one->SetRightBarline(c.neighbourBefore);
        SystemMeasureRel::MatchPreviousBarline(two);
        EXPECT_EQ(one->GetRightBarline(), c.neighbourAfter);

        one->SetRightBarline(c.kind);
        two->SetLeftBarline(c.neighbourBefore);
        SystemMeasureRel::MatchNextBarline(one);
        EXPECT_EQ(two->GetLeftBarline(), c.neighbourAfter);
    }
}

TEST_F(SystemMeasureLayoutTest, BarlinesOfANumberRangeAndTheirNeighbours) {
    // (left, right) kinds of measures 1 to 4.
    std::vector<Measure*> m = Barred({{0, 3}, {0, 1}, {0, 2}, {3, 0}});
    SystemMeasureRel::SetLeftBarlines(system, Measure::kRepeat, 0, 3, 4);
    EXPECT_EQ(m[2]->GetLeftBarline(), Measure::kRepeat);
    EXPECT_EQ(m[3]->GetLeftBarline(), Measure::kRepeat);
    EXPECT_EQ(m[1]->GetRightBarline(), Measure::kRepeat); // an end repeat meets a start repeat
    EXPECT_EQ(m[2]->GetRightBarline(), Measure::kThickThin);
    EXPECT_EQ(m[0]->GetLeftBarline(), Measure::kSingle);
    EXPECT_EQ(m[1]->GetLeftBarline(), Measure::kSingle);

    SystemMeasureRel::SetLeftBarlines(system, Measure::kDashed, 0, 3, 3);
    EXPECT_EQ(m[1]->GetRightBarline(), Measure::kDashed);

    SystemMeasureRel::SetRightBarlines(system, Measure::kDouble, 0, 1, 2);
    EXPECT_EQ(m[0]->GetRightBarline(), Measure::kDouble);
    EXPECT_EQ(m[1]->GetRightBarline(), Measure::kDouble);
    EXPECT_EQ(m[1]->GetLeftBarline(), Measure::kSingle);
    EXPECT_EQ(m[2]->GetLeftBarline(), Measure::kSingle);
    EXPECT_EQ(m[3]->GetLeftBarline(), Measure::kRepeat);
}

TEST_F(SystemMeasureLayoutTest, BarlinesDoNotReachIntoTheNextSystem) {
    std::vector<Measure*> m = Barred({{0, 0}, {0, 0}});
    System* next = New<System>();
    PageSystemRel::Link(page, next);
    auto* following = new Measure(0);
    following->SetNumber(3);
    following->SetLeftBarline(Measure::kDouble);
    SystemMeasureRel::Link(next, following);

    SystemMeasureRel::SetRightBarlines(system, Measure::kNone, 0, 2, 2);
    EXPECT_EQ(m[1]->GetRightBarline(), Measure::kNone);
    EXPECT_EQ(following->GetLeftBarline(), Measure::kDouble);
    SystemMeasureRel::SetLeftBarlines(next, Measure::kSingle, 0, 3, 3);
    EXPECT_EQ(m[1]->GetRightBarline(), Measure::kNone);
}

TEST_F(SystemMeasureLayoutTest, ChecksEndTheProgramWithTheirText) {
    Measure* one = AddMeasure(0, 0);
    Measure* two = AddMeasure(0, 0);
    System* empty = New<System>();
    struct Case {
        std::function<void()> call;
        const char* expression;
        int line;
    } const cases[] = {
        {[] { SystemMeasureRel::AddMeasures(nullptr, 1); }, "s", 72},
        {[&] { SystemMeasureRel::AddMeasures(system, 0); }, "n", 73},
        {[] { SystemMeasureRel::CountMeasures(nullptr); }, "s", 82},
        {[] { SystemMeasureRel::SpreadEvenly(nullptr); }, "s", 89},
        {[] { SystemMeasureRel::Justify(nullptr); }, "s", 102},
        {[] { SystemMeasureRel::KeepNaturalWidths(nullptr); }, "s", 120},
        {[] { SystemMeasureRel::SetXRange(nullptr, 0, 1); }, "m", 125},
        {[&] { SystemMeasureRel::SetLeftBarlines(empty, 0, 0, 1, 1); }, "head", 131},
        {[&] {
             two->SetLeftBarline(6);
             SystemMeasureRel::MatchPreviousBarline(two);
         },
         "0", 57},
        {[&] {
             one->SetRightBarline(9);
             SystemMeasureRel::MatchNextBarline(one);
         },
         "0", 57},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.call(), AssertionText(c.expression, "SystemMeasureRel", c.line));
}

} // namespace
