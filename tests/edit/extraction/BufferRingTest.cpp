// The extraction's buffers pair source objects with their copies: lookups
// both ways, clearing, discarding while walking, and the stem buffer keeping
// only the stems that notes of several staves share.
#include "edit/extraction/BufferRing.h"
#include "model/notes/ChordSymbol.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BufferRingTest : public ScoreFixture {
protected:
    // Only the addresses matter: the ring pairs bare pointers, so four distinct variables stand in
    // for sources and copies, and their values are not read.
    int a = 0, b = 0, c = 0, d = 0;
};

TEST_F(BufferRingTest, PairsAreFoundBothWaysAndAnEmptyRingFindsNothing) {
    BufferRing ring;
    EXPECT_EQ(ring.FindExtracted(&a), nullptr);
    EXPECT_EQ(ring.FindSource(&b), nullptr);
    ring.Add(&a, &b);
    ring.Add(&c, &d);
    EXPECT_EQ(ring.FindExtracted(&a), &b);
    EXPECT_EQ(ring.FindExtracted(&c), &d);
    EXPECT_EQ(ring.FindSource(&d), &c);
    EXPECT_EQ(ring.FindExtracted(&b), nullptr) << "a copy is not a source";

    ring.Clear();
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.FindExtracted(&a), nullptr);
    // Adds the same source with another copy after clearing. A pair left over from before would
    // still answer with b.
    ring.Add(&a, &d);
    EXPECT_EQ(ring.FindExtracted(&a), &d);
}

TEST_F(BufferRingTest, DiscardingThePairJustVisitedKeepsTheWalkGoing) {
    BufferRing ring;
    ring.Add(&a, &b);
    // b is the copy of the first pair and the source of the second, so a lookup that mixed up the
    // two sides would show.
    ring.Add(&b, &c);
    ring.Add(&c, &d);
    std::vector<void*> visited;
    ring.ForEach([&](BufferElem* element) {
        visited.push_back(element->GetSource());
        // Discards the element being visited, which the walk has to survive. The first and last
        // pairs go and the middle one stays, so removal is tried at both ends of the ring and next
        // to a pair that is kept.
        if (element->GetSource() != &b) ring.Discard(element);
    });
    EXPECT_EQ(visited, (std::vector<void*>{&a, &b, &c}));
    EXPECT_EQ(ring.FindExtracted(&a), nullptr);
    EXPECT_EQ(ring.FindExtracted(&b), &c);
    EXPECT_EQ(ring.FindExtracted(&c), nullptr);
}

TEST_F(BufferRingTest, OnlyStemsSharedByNotesOfSeveralStavesAreKept) {
    TestApplication();
    Surface surface;
    WinPort port{nullptr, 1500, 1500, 72, 72};
    port.SetHDC(&surface.dc);
    ScoreBuilder score;
    score.Pages({1}).AllPreferences(&port).Staves(&port).Measures(1);
    Measure* measure = score.MeasuresOf(0).front();
    ChordSpec alone;
    alone.steps = {4};
    // Starts from the same single note, then adds a note on the other staff, so the one stem joins
    // notes of two staves.
    ChordSpec shared = alone;
    shared.x = 700;
    shared.crossStaff = 1;
    shared.crossSteps = {2};
    Stem* single = score.Chord(&port, measure, alone)->FirstStem();
    Stem* across = score.Chord(&port, measure, shared)->FirstStem();

    BufferRing stems;
    stems.Add(single, &a);
    stems.Add(across, &b);
    // Drops the pair of the stem whose notes all lie on one staff; the other keeps its copy.
    stems.KeepCrossStaffStems();
    EXPECT_EQ(stems.FindExtracted(static_cast<void*>(single)), nullptr);
    EXPECT_EQ(stems.FindExtracted(static_cast<void*>(across)), static_cast<void*>(&b));
}

} // namespace
