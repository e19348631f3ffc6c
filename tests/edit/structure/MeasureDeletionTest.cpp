// Runs of measures deleted from a score of three pages: the following
// measures move up, emptied systems and pages go, what the run carried for
// the music after it is carried over, ties across the run's edges leave no
// note sounding or silent, every measure at once is refused; Undo brings
// everything back.
#include "edit/structure/MeasureDeletion.h"
#include "edit/delete/ClefDeletion.h"
#include "edit/structure/KeySignaturePatch.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureScore.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "store/ClassRegistration.h"
#include "store/NewMemoryPool.h"
#include "store/PoolLayout.h"
#include "support/TempoMarks.h"

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr uint8_t kMeasureDeletionTestBassClef = 2;

class MeasureDeletionTest : public MeasureScore {
protected:
    MeasureDeletionResult Delete(int16_t count, int16_t number) {
        MeasureDeletionResult result{};
        InStep([&] {
            result = DeleteMeasures(&port, sheet.get(), Doc(), count, number);
            ShiftSystemsToLeftMargin(Doc());
        });
        return result;
    }
    template <class Kind> static std::vector<Kind*> SymbolsOf(MeasureStaff* cell) {
        std::vector<Kind*> found;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* kind = dynamic_cast<Kind*>(symbol)) found.push_back(kind);
        return found;
    }
    Time* TempoMark(Measure* measure, int16_t tempo) { return AddTempoMark(&port, Doc(), measure, tempo); }
    static std::vector<Time*> TempoMarks(Measure* measure) { return TempoMarksOf(measure); }
};

TEST_F(MeasureDeletionTest, RunsCloseUpAndEmptiedSystemsAndPagesGo) {
    const struct {
        int16_t count;
        int16_t number;
        std::vector<int> layout;
        size_t pages;
    } cases[] = {
        {3, 1, {3, 3, 3, 3, 3}, 3},     // the first system's worth
        {6, 7, {3, 3, 3, 3}, 2},        // the second page's measures
        {2, 17, {3, 3, 3, 3, 3, 1}, 3}, // the last measures
        {1, 5, {3, 3, 3, 3, 3, 2}, 3},  // one measure inside a system
        {10, 4, {3, 3, 2}, 2},          // across pages
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::vector<uint8_t> before = SaveBytes();
        Measure* after = Measures().at(c.number + c.count - 1 < kMeasures ? c.number + c.count - 1 : 0);
        EXPECT_EQ(Delete(c.count, c.number), MeasureDeletionResult::Deleted);
        ExpectConsistent();
        EXPECT_EQ(Layout(), c.layout);
        EXPECT_EQ(Pages().size(), c.pages);
        EXPECT_EQ(LastMeasureNumber(Doc()), kMeasures - c.count);
        if (c.number + c.count - 1 < kMeasures) {
            EXPECT_EQ(after->GetNumber(), c.number);
        }
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before);
    }
}

TEST_F(MeasureDeletionTest, APendingCutIsFinishedBeforeMeasuresGoButNotOnARefusal) {
    static int finished = 0;
    finished = 0;
    InstallPendingCutFinisher([](Document*) { ++finished; });
    Delete(kMeasures, 1);
    EXPECT_EQ(finished, 0);
    Delete(2, 4);
    EXPECT_EQ(finished, 1);
    InstallPendingCutFinisher(nullptr);
}

TEST_F(MeasureDeletionTest, EveryMeasureAtOnceIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> before = SaveBytes();
    InStep([&] {
        EXPECT_EQ(DeleteMeasures(&port, sheet.get(), Doc(), kMeasures, 1),
                  MeasureDeletionResult::RefusedEveryMeasure);
    });
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MeasureDeletionTest, TheMusicOfTheRunGoesWithItsGlyphReferences) {
    InStep([&] {
        for (int i = 0; i < kMeasures; ++i)
            NoteAt(Built(i), 500, 5);
    });
    const std::map<std::string, int> before = References();
    ASSERT_FALSE(before.empty());
    Delete(4, 3);
    ExpectConsistent();
    // The glyphs every note holds lose the four measures' holders; the
    // others (the connection signs) keep theirs.
    const std::map<std::string, int> after = References();
    for (const auto& [name, count] : before)
        EXPECT_EQ(after.at(name), count == kMeasures ? kMeasures - 4 : count) << name;
}

TEST_F(MeasureDeletionTest, ANewFirstMeasureGetsTheClefKeyAndMeterInForce) {
    InStep([&] {
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
            score->Clef(&port, Built(0), staff,
                        staff == 2 ? kMeasureDeletionTestBassClef : ClafKinds::kTreble);
            score->Key(&port, Built(0), staff, staff == 2 ? kMeasureDeletionTestBassClef : ClafKinds::kTreble,
                       2);
            score->Time(&port, Built(0), staff, 3, 4);
        }
        // The violin changes to the bass clef in measure 2: that clef is in
        // force after it. The bass staff opens measure 3 with a clef of its own.
        MeasureStaffMeasStaffSymRel::NewMovingClaf(
            score->MeasureStaffAt(Built(1), 0),
            AcquireFontSymbol(&port, Doc(), ClafKinds::GlyphName(kMeasureDeletionTestBassClef)),
            kMeasureDeletionTestBassClef, 0, 100, 600, 0);
        score->Clef(&port, Built(2), 2, kMeasureDeletionTestBassClef);
    });
    Measure* third = Built(2);
    Note* note = nullptr;
    InStep([&] { note = NoteAt(third, 500, 5); });

    // The carry alone: each staff takes the last clef before it, the bass
    // staff keeps its own.
    InStep([&] { CarryStartSymbolsToNewFirstMeasure(&port, Doc(), Built(0), third); });
    const std::vector<uint8_t> carriedKinds = {kMeasureDeletionTestBassClef, ClafKinds::kTreble,
                                               kMeasureDeletionTestBassClef};
    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
        MeasureStaff* cell = score->MeasureStaffAt(third, staff);
        const std::vector<StaticClaf*> clefs = SymbolsOf<StaticClaf>(cell);
        ASSERT_EQ(clefs.size(), 1u) << staff;
        EXPECT_EQ(clefs.front()->GetKind(), carriedKinds[staff]) << staff;
        ASSERT_EQ(SymbolsOf<ClafSignature>(cell).size(), 1u);
        EXPECT_EQ(SymbolsOf<ClafSignature>(cell).front()->GetKey(), 2);
        EXPECT_EQ(SymbolsOf<TimeSignature>(cell).size(), 1u);
    }
    Manager().Undo();

    // The whole deletion: the clef change goes through the clef-change
    // deletion, so the violin's music returns under the treble clef in force
    // before it, its note moved so that it keeps its pitch.
    const std::vector<uint8_t> before = SaveBytes();
    Delete(2, 1);
    ExpectConsistent();
    ASSERT_EQ(Measures().front(), third);
    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
        MeasureStaff* cell = score->MeasureStaffAt(third, staff);
        const std::vector<StaticClaf*> clefs = SymbolsOf<StaticClaf>(cell);
        ASSERT_EQ(clefs.size(), 1u) << staff;
        EXPECT_EQ(clefs.front()->GetKind(), staff == 2 ? kMeasureDeletionTestBassClef : ClafKinds::kTreble)
            << staff;
        EXPECT_EQ(SymbolsOf<ClafSignature>(cell).size(), 1u);
        EXPECT_EQ(SymbolsOf<TimeSignature>(cell).size(), 1u);
    }
    EXPECT_EQ(note->GetStep(), 5 + ClefChangeShift(kMeasureDeletionTestBassClef, ClafKinds::kTreble));
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MeasureDeletionTest, ANewFirstMeasureOfAScoreWithoutSignaturesGetsNoneInvented) {
    Delete(1, 1);
    ExpectConsistent();
    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
        MeasureStaff* cell = score->MeasureStaffAt(Measures().front(), staff);
        EXPECT_TRUE(SymbolsOf<TimeSignature>(cell).empty());
        EXPECT_TRUE(SymbolsOf<ClafSignature>(cell).empty());
    }
}

TEST_F(MeasureDeletionTest, AKeyOfNoAccidentalsInForceBeforeANewFirstMeasureIsNotPassedOver) {
    // Two sharps in measure 1, then a change to no accidentals in measure 2:
    // the measure that becomes first shows no accidentals, not the two sharps.
    InStep([&] {
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
            score->Key(&port, Built(0), staff, ClafKinds::kTreble, 2);
            score->Key(&port, Built(1), staff, ClafKinds::kTreble, 0);
        }
    });
    Measure* third = Built(2);
    Delete(2, 1);
    ExpectConsistent();
    ASSERT_EQ(Measures().front(), third);
    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
        for (ClafSignature* key : SymbolsOf<ClafSignature>(score->MeasureStaffAt(third, staff))) {
            EXPECT_EQ(key->GetKey(), 0) << staff;
            const std::string shown(key->GetGlyph() ? key->GetGlyph()->GetName() : std::string_view());
            EXPECT_FALSE(ClafSignature::NameShowsSomething(shown)) << shown;
        }
}

TEST_F(MeasureDeletionTest, TiesAcrossTheRunsEdgesSplitTheirEventsInOrder) {
    Note* before = nullptr;
    Note* firstIn = nullptr;
    Note* lastIn = nullptr;
    Note* after = nullptr;
    Note* inner = nullptr;
    InStep([&] {
        before = NoteAt(Built(2), 800, 5);
        firstIn = NoteAt(Built(3), 100, 5);
        inner = NoteAt(Built(3), 600, 5);
        lastIn = NoteAt(Built(5), 800, 3);
        after = NoteAt(Built(6), 100, 3);
        Tie(before, firstIn);
        Tie(firstIn, inner);
        Tie(lastIn, after);
    });
    splits.clear();
    const std::vector<uint8_t> bytes = SaveBytes();
    Delete(3, 4);
    ExpectConsistent();
    EXPECT_EQ(Ties(before), 0);
    EXPECT_EQ(Ties(after), 0);
    // Only the ties that leave the run split: the tie's first note first.
    EXPECT_EQ(splits, (std::vector<Split>{{before, firstIn}, {lastIn, after}}));
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), bytes);
}

TEST_F(MeasureDeletionTest, TheKeyAfterTheRunIsRebuiltAgainstTheKeyBeforeIt) {
    InStep([&] {
        score->Clef(&port, Built(0), 0, ClafKinds::kTreble);
        score->Key(&port, Built(0), 0, ClafKinds::kTreble, 2);
        score->Key(&port, Built(5), 0, ClafKinds::kTreble, -3);
    });
    Measure* ninth = Built(8);
    Delete(4, 5);
    ExpectConsistent();
    const std::vector<ClafSignature*> keys = SymbolsOf<ClafSignature>(score->MeasureStaffAt(ninth, 0));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.front()->GetKey(), -3);
    const std::string name(keys.front()->GetGlyph()->GetName());
    EXPECT_EQ(name.substr(0, 2), "cs");
    EXPECT_EQ(name.substr(name.size() - 6), "$bbBBB");
    // The other staves had no key change and get no key signature.
    EXPECT_TRUE(SymbolsOf<ClafSignature>(score->MeasureStaffAt(ninth, 1)).empty());
}

TEST_F(MeasureDeletionTest, KeyNamesMergeAgainstThePreviousKey) {
    const struct {
        const char* previous;
        const char* key;
        const char* merged;
    } cases[] = {
        {"cs1%DD", "cs1%DDDD", "$--DDDD"},
        {"cs1%DDDD", "cs1%DD", "$--bbDD"},
        {"cs1%DD", "cs1%BBB", "$bbBBB"},
        {"cs1%BBB", "cs1%B", "%-bbB"},
        {"cs1%", "cs1%BB", "%BB"},
        {"cs1%BB", "cs1%", "%bb"},
        // Names from a damaged file: no marker reads as no accidentals, and
        // no more than seven accidentals are read.
        {"cs1DD", "cs1%BB", "%BB"},
        {"cs1%DD", "cs1%DDDDDDDDDDDD", "$--DDDDDDD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergeKeySignatureNames(c.previous, c.key), c.merged) << c.previous << " " << c.key;
}

TEST_F(MeasureDeletionTest, TheTempoInForceAfterTheRunStaysInForce) {
    InStep([&] {
        TempoMark(Built(0), 60);
        TempoMark(Built(4), 96);
    });
    Measure* seventh = Built(6);
    Delete(2, 5);
    ExpectConsistent();
    const std::vector<Time*> marks = TempoMarks(seventh);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks.front()->GetTempo(), 96);
    ASSERT_NE(marks.front()->GetTempoElement(), nullptr);
    EXPECT_EQ(marks.front()->GetTempoElement()->GetTime(), marks.front());

    // A tempo that stays in force adds nothing.
    Manager().Undo();
    InStep([&] { TempoMark(Built(3), 96); });
    Delete(2, 5);
    EXPECT_TRUE(TempoMarks(seventh).empty());
}

} // namespace

// A slur over measures 4 to 6 has an anchor in each. A run that takes some
// of them leaves the slur over what stays of it: its points in the run move
// to the nearest measure left on the side it goes on, and it closes over the
// gap, an anchor in each of its measures; a run that takes all of them takes
// the slur with all its anchors (none is left pointing into a measure that
// is gone). Undo brings it back.
TEST_F(MeasureDeletionTest, ASlurWithAnAnchorInTheRunKeepsWhatStaysOfIt) {
    std::vector<MeasureStaff*> cells;
    for (int index : {3, 4, 5})
        cells.push_back(score->MeasureStaffAt(Built(index), 0));
    auto* slur =
        new Slur(200, -500, 600, -900, 400, -900, 800, -500, cells[0], cells[0], cells[2], cells[2], 50);
    for (MeasureStaff* cell : cells) {
        auto* mark = new MarkSlur();
        MeasureStaffMeasStaffSymRel::Link(cell, mark);
        SlurMarkSlurRel::Link(slur, mark);
    }
    const auto slurAnchors = [&] {
        int count = 0;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(Doc()))
            for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
                count += int(SymbolsOf<MarkSlur>(cell).size());
        return count;
    };
    ASSERT_EQ(slurAnchors(), 3);
    const struct {
        int16_t count;
        int16_t number;
        int anchors; // the slur's anchors after the run went
    } runs[] = {{1, 5, 2}, {1, 4, 2}, {1, 6, 2}, {2, 3, 2}, {3, 6, 2}, {3, 4, 0}, {5, 3, 0}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.number);
        SCOPED_TRACE(run.count);
        const std::vector<uint8_t> before = SaveBytes();
        EXPECT_EQ(Delete(run.count, run.number), MeasureDeletionResult::Deleted);
        EXPECT_EQ(slurAnchors(), run.anchors);
        ExpectConsistent();
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before);
        EXPECT_EQ(slurAnchors(), 3);
    }
    // A run beside the slur leaves it whole.
    EXPECT_EQ(Delete(2, 1), MeasureDeletionResult::Deleted);
    EXPECT_EQ(slurAnchors(), 3);
    ExpectConsistent();
}

// The objects of a class that the pool holds, counted chunk by chunk (those
// the score holds and any others left in it).
namespace {
int ObjectsOfClassInPool(NewMemoryPool& pool, const char* name) {
    pool.SetIterationEnd();
    int count = 0;
    for (void* chunk = pool.FirstChunk(); chunk; chunk = pool.NextChunk(chunk)) {
        const int16_t header = NewMemoryPool::HeaderOf(chunk);
        if (header <= 0 || header == kHoleHeader || header == kEndOfBlockMarker) continue;
        count += std::strcmp(pool.ClassRecordOf(chunk)->Name(), name) == 0;
    }
    return count;
}
} // namespace

// A grace chord before a note in a deleted measure goes note by note with its
// stem and chord symbol: nothing of it stays in the pool.
TEST_F(MeasureDeletionTest, GraceChordsOfTheRunGoNoteByNote) {
    ChordSpec grace;
    grace.x = 200;
    grace.value = 8;
    grace.grace = true;
    grace.steps = {4, 6};
    score->Chord(&port, Built(4), grace);
    NoteAt(Built(4), 400, 5);
    ASSERT_EQ(ObjectsOfClassInPool(Pool(), "GraceChord"), 1);
    const int graces = ObjectsOfClassInPool(Pool(), "Grace");
    ASSERT_EQ(graces, 2);
    const int stems = ObjectsOfClassInPool(Pool(), "Stem");
    const std::map<std::string, int> references = References();
    EXPECT_EQ(Delete(1, 5), MeasureDeletionResult::Deleted);
    ExpectConsistent();
    EXPECT_EQ(ObjectsOfClassInPool(Pool(), "GraceChord"), 0);
    EXPECT_EQ(ObjectsOfClassInPool(Pool(), "Grace"), 0);
    EXPECT_EQ(ObjectsOfClassInPool(Pool(), "Stem"), stems - 2);
    EXPECT_NE(References(), references) << "the heads' glyphs were given back";
}
