// Simple iterators: a relation cursor driven by a coordinate of the child
// level, which they read when they start and never write while they step.
#include "model/structure/iterators/IteratorWorld.h"

namespace itertest {
namespace {

class SimpleIteratorTest : public IteratorWorld {
protected:
    void SetUp() override {
        IteratorWorld::SetUp();
        Build({{2, 0, 1}, {1}}); // p1: s1 (m1 m2), s2, s3 (m3); p2: s4 (m4)
    }
    Page* P(int i) { return As<Page>(pages[i - 1]); }
    System* S(int i) { return As<System>(systems[i - 1]); }
    Measure* M(int i) { return As<Measure>(measures[i - 1]); }
};

TEST_F(SimpleIteratorTest, StartReadsTheParentLevelAndClearsTheChildLevelForGood) {
    SystemCrd crd(doc, P(1), S(4)); // a system of another page, left over
    PageSysIterator systemsOfPage;
    Iterator<Page, System, SystemCrd>& iterator = systemsOfPage;
    iterator.Start(crd);
    EXPECT_EQ(Levels(crd), "p1 -");
    EXPECT_EQ(Yield(iterator, "nnnnp"), "s1 s2 s3 - s3");
    EXPECT_EQ(Levels(crd), "p1 -");

    MeasureCrd measureCrd(doc, P(1), S(1), M(4));
    SysMeasureIterator measuresOfSystem;
    measuresOfSystem.Start(measureCrd);
    EXPECT_EQ(Levels(measureCrd), "p1 s1 -");
    EXPECT_EQ(Yield(measuresOfSystem, "ppp"), "m2 m1 -");

    measureCrd.SetSystem(S(2));
    measuresOfSystem.Start(measureCrd);
    EXPECT_EQ(Yield(measuresOfSystem, "np"), "- -");
}

TEST_F(SimpleIteratorTest, ConstructedOnAParentYieldsItsChildren) {
    PageSysIterator systemsOfPage(P(2));
    EXPECT_EQ(Yield(systemsOfPage, "nn"), "s4 -");
    SysMeasureIterator measuresOfSystem(S(1));
    EXPECT_EQ(Yield(measuresOfSystem, "nnn"), "m1 m2 -");
}

TEST_F(SimpleIteratorTest, StartAtContinuesAroundTheChildInEitherForm) {
    struct Case {
        int system;
        const char* steps;
        const char* yielded;
    };
    const Case cases[] = {{2, "nn", "s3 -"}, {2, "pp", "s1 -"}, {1, "p", "-"}, {3, "pp", "s2 s1"}};
    for (const Case& test : cases) {
        SystemCrd crd(doc, P(1), S(test.system));
        PageSysIterator parentFirst;
        parentFirst.StartAt(crd);
        EXPECT_EQ(Yield(parentFirst, test.steps), test.yielded) << test.system << " " << test.steps;
        PageSysChildIterator childOnly;
        childOnly.StartAt(crd);
        EXPECT_EQ(Yield(childOnly, test.steps), test.yielded) << test.system << " " << test.steps;
        EXPECT_EQ(Levels(crd), "p1 s" + std::to_string(test.system));
    }

    MeasureCrd crd(doc, P(1), S(1), M(1));
    SysMeasureIterator measures;
    measures.StartAt(crd);
    EXPECT_EQ(Yield(measures, "nn"), "m2 -");
}

// The form that takes the parent first reads it from a copy of the parent's
// coordinate, which runs that coordinate's checks; the child-only form does not.
TEST_F(SimpleIteratorTest, StartAtWithTheParentFirstChecksTheParentCoordinate) {
    SystemCrd crd(doc, P(1), S(2));
    crd.SetDocument(nullptr);
    PageSysChildIterator childOnly;
    childOnly.StartAt(crd);
    EXPECT_EQ(Yield(childOnly, "n"), "s3");
    EXPECT_DEATH(
        {
            PageSysIterator parentFirst;
            parentFirst.StartAt(crd);
        },
        AssertionText("document", "PageCrd", 6));
}

TEST_F(SimpleIteratorTest, StartWithoutAParentStops) {
    SystemCrd crd(doc, nullptr, nullptr);
    EXPECT_DEATH(
        {
            PageSysIterator iterator;
            iterator.Start(crd);
        },
        AssertionText("s", "SingleAggregationExp", 279));
}

} // namespace
} // namespace itertest
