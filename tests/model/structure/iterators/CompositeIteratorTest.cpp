// Composite iterators: walks over grandchildren and deeper descendants that
// keep one coordinate in step at every level, pass over middle elements
// without children, and, when converting, over middle elements of other kinds.
#include "model/structure/iterators/IteratorWorld.h"

namespace itertest {
namespace {

using PathInCompositeIteratorTest = std::vector<std::string>;

class CompositeIteratorTest : public IteratorWorld {
protected:
    Page* P(int i) { return As<Page>(pages[i - 1]); }
    System* S(int i) { return As<System>(systems[i - 1]); }
    Measure* M(int i) { return As<Measure>(measures[i - 1]); }

    // m1: x1, c2 (t1 t2), x3, c4 (no stem), c5 (t3); m2: nothing; m3: x6, c7 (t4), all in s1 of p1.
    void BuildSymbols() {
        Build({{3}});
        TSymbol* symbol;
        AddSymbol(measures[0], false);
        symbol = AddSymbol(measures[0], true);
        AddStem(symbol);
        AddStem(symbol);
        AddSymbol(measures[0], false);
        AddSymbol(measures[0], true);
        AddStem(AddSymbol(measures[0], true));
        AddSymbol(measures[2], false);
        AddStem(AddSymbol(measures[2], true));
    }
};

TEST_F(CompositeIteratorTest, NestedWalksKeepEveryLevelInStep) {
    struct Case {
        std::vector<std::vector<int>> shape;
        const char* steps;
        PathInCompositeIteratorTest levels;
    };
    const Case cases[] = {
        // p1: s1 (m1 m2), s2, s3 (m3); p2 without systems; p3: s4; p4: s5 (m4 m5 m6)
        {{{2, 0, 1}, {}, {0}, {3}},
         "nnnnnnnnp",
         {"p1 s1 m1", "p1 s1 m2", "p1 s3 m3", "p4 s5 m4", "p4 s5 m5", "p4 s5 m6", "- - -", "- - -",
          "p4 s5 m6"}},
        {{{2, 0, 1}, {}, {0}, {3}},
         "pppppppn",
         {"p4 s5 m6", "p4 s5 m5", "p4 s5 m4", "p1 s3 m3", "p1 s1 m2", "p1 s1 m1", "- - -", "p1 s1 m1"}},
        {{{0, 0}, {0}}, "np", {"- - -", "- - -"}}, // systems without measures
        {{}, "np", {"- - -", "- - -"}},            // a document without pages
    };
    for (const Case& test : cases) {
        IteratorWorld::TearDown();
        SetUp();
        Build(test.shape);
        MeasureCrd crd(doc, nullptr, nullptr, nullptr);
        if (!pages.empty()) crd = MeasureCrd(doc, P(1), S(1), measures.empty() ? nullptr : M(1));
        DocMeasureIterator iterator;
        iterator.Start(crd);
        EXPECT_EQ(Levels(crd), "- - -");
        EXPECT_EQ(Walk(iterator, crd, test.steps), test.levels) << test.steps;
    }
}

TEST_F(CompositeIteratorTest, StartAtContinuesAfterTheLeafAcrossMiddleElements) {
    Build({{2, 0, 1}, {}, {3}}); // p1: s1 (m1 m2), s2, s3 (m3); p2; p3: s4 (m4 m5 m6)
    struct Case {
        int page, system, measure;
        const char* steps;
        PathInCompositeIteratorTest levels;
    };
    const Case cases[] = {
        {1, 1, 2, "nn", {"p1 s3 m3", "p3 s4 m4"}}, // from the last leaf of a middle element
        {1, 1, 1, "n", {"p1 s1 m2"}},
        {1, 3, 3, "pp", {"p1 s1 m2", "p1 s1 m1"}},
        {3, 4, 5, "nn", {"p3 s4 m6", "- - -"}},
    };
    for (const Case& test : cases) {
        MeasureCrd crd(doc, P(test.page), S(test.system), M(test.measure));
        DocMeasureIterator iterator;
        iterator.StartAt(crd);
        EXPECT_EQ(Walk(iterator, crd, test.steps), test.levels) << test.measure << " " << test.steps;
    }
}

TEST_F(CompositeIteratorTest, ConvertingWalkPassesOverMiddleElementsOfOtherKinds) {
    BuildSymbols();
    StemCrd crd(doc, P(1), S(1), M(1), nullptr, nullptr);
    MeasStemIterator stemsOfMeasure;
    stemsOfMeasure.Start(crd);
    EXPECT_EQ(Walk(stemsOfMeasure, crd, "nnnn"),
              (PathInCompositeIteratorTest{"p1 s1 m1 c2 c2 t1", "p1 s1 m1 c2 c2 t2", "p1 s1 m1 c5 c5 t3",
                                           "p1 s1 m1 - - -"}));
    stemsOfMeasure.Start(crd);
    EXPECT_EQ(Walk(stemsOfMeasure, crd, "pppp"),
              (PathInCompositeIteratorTest{"p1 s1 m1 c5 c5 t3", "p1 s1 m1 c2 c2 t2", "p1 s1 m1 c2 c2 t1",
                                           "p1 s1 m1 - - -"}));

    StemCrd middle(doc, P(1), S(1), M(1), As<ChordSymbol>(symbols[1]), As<Stem>(stems[1]));
    stemsOfMeasure.StartAt(middle);
    EXPECT_EQ(Walk(stemsOfMeasure, middle, "n"), (PathInCompositeIteratorTest{"p1 s1 m1 c5 c5 t3"}));
}

TEST_F(CompositeIteratorTest, CompositesNestOverConvertingWalks) {
    BuildSymbols();
    StemCrd crd(doc, P(1), S(1), nullptr, nullptr, nullptr);
    SysStemIterator stemsOfSystem;
    stemsOfSystem.Start(crd);
    EXPECT_EQ(Walk(stemsOfSystem, crd, "nnnnn"),
              (PathInCompositeIteratorTest{"p1 s1 m1 c2 c2 t1", "p1 s1 m1 c2 c2 t2", "p1 s1 m1 c5 c5 t3",
                                           "p1 s1 m3 c7 c7 t4", "p1 s1 - - - -"}));
    EXPECT_EQ(Walk(stemsOfSystem, crd, "pp"),
              (PathInCompositeIteratorTest{"p1 s1 m3 c7 c7 t4", "p1 s1 m1 c5 c5 t3"}));
}

// A middle element left in the coordinate is not taken for the current one: the
// inner iterator might still stand in another middle element from an earlier walk.
TEST_F(CompositeIteratorTest, StartClearsAMiddleElementLeftInTheCoordinate) {
    BuildSymbols();
    ChordSymbol* leftOver = As<ChordSymbol>(symbols[4]); // c5
    for (bool reused : {false, true}) {
        MeasStemIterator stemsOfMeasure;
        StemCrd crd(doc, P(1), S(1), M(1), nullptr, nullptr);
        if (reused) {
            stemsOfMeasure.Start(crd);
            stemsOfMeasure.Next(); // the inner iterator stands on t1 of c2
        }
        crd.SetChordSymbol(leftOver);
        stemsOfMeasure.Start(crd);
        EXPECT_EQ(Levels(crd), "p1 s1 m1 - - -");
        EXPECT_EQ(Walk(stemsOfMeasure, crd, "nn"),
                  (PathInCompositeIteratorTest{"p1 s1 m1 c2 c2 t1", "p1 s1 m1 c2 c2 t2"}));
    }
}

// A named composite can start its outer walk on a parent and keep the
// coordinate at once, so that the first Next needs no Start.
class StemsOfMeasure : public MeasStemIterator {
public:
    explicit StemsOfMeasure(StemCrd& crd) : MeasStemIterator(static_cast<Measure*>(crd), crd) {}
};

TEST_F(CompositeIteratorTest, ConstructedOnACoordinateWalksAtOnce) {
    BuildSymbols();
    StemCrd crd(doc, P(1), S(1), M(3), nullptr, nullptr);
    StemsOfMeasure stems(crd);
    EXPECT_EQ(Walk(stems, crd, "nn"), (PathInCompositeIteratorTest{"p1 s1 m3 c7 c7 t4", "p1 s1 m3 - - -"}));
}

TEST_F(CompositeIteratorTest, StepBeforeStartStops) {
    EXPECT_DEATH(
        {
            DocMeasureIterator iterator;
            iterator.Next();
        },
        AssertionText("_crd", "Iterator", 32));
    EXPECT_DEATH(
        {
            DocMeasureIterator iterator;
            iterator.Previous();
        },
        AssertionText("_crd", "Iterator", 69));
}

struct ShapeInCompositeIteratorTest {
    virtual ~ShapeInCompositeIteratorTest() = default;
};
struct Circle : ShapeInCompositeIteratorTest {};

TEST(KindConversionTest, TestsTheKindAtRunTime) {
    Circle circle;
    ShapeInCompositeIteratorTest shape;
    EXPECT_EQ((KindConversion<ShapeInCompositeIteratorTest, Circle>::As(&circle)), &circle);
    EXPECT_EQ((KindConversion<ShapeInCompositeIteratorTest, Circle>::As(&shape)), nullptr);
    EXPECT_EQ((KindConversion<ShapeInCompositeIteratorTest, Circle>::As(nullptr)), nullptr);
    EXPECT_EQ((KindConversion<ShapeInCompositeIteratorTest, ShapeInCompositeIteratorTest>::As(&shape)),
              &shape);
}

} // namespace
} // namespace itertest
