// The tuplet command over the marked notes: a tuplet per run of neighbours,
// the toggle that removes a tuplet with the same ratio, runs per voice when
// voices interleave, grace chords left out, overfilling tuplets refused with
// automatic spacing on, and cross-staff beams dissolved first.
#include "edit/notes/TupletInsertion.h"
#include "support/MarkedPianoScore.h"

#include "edit/notes/CrossStaffBeams.h"
#include "edit/notes/VoiceDuration.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"

namespace {

// Exercises the tuplet command on a marked score and reads the result back from the model. Tests
// place notes, then call Tuplets, which marks horizontal spans and runs the command as one checked
// step. Ratios and MarkCount turn the resulting links into values that can be compared, while byte
// snapshots show when a call changed nothing. Pointers to chords and tuplets hold only until the
// score is set up again.
class TupletInsertionTest : public MarkedPianoScore {
protected:
    // The default span reaches far beyond the notes on both sides, so a call without spans takes
    // in the whole row. Marking happens on each call, so repeated calls act on the same notes.
    void Tuplets(int16_t n, int16_t m, const std::vector<Span>& spans = {{-30000, 30000}}) {
        Mark(spans);
        CheckedStep([&] { InsertTuplets(Port(), Sheet(), Doc(), 1, n, m); });
    }
    // The tuplets of each symbol as "n:m" joined by '+', '-' for none.
    static std::string Ratios(const std::vector<Chords*>& chords) {
        std::string out;
        for (Chords* chord : chords) {
            // A chord may belong to several tuplets at once: one in a 3:2 and a 5:4 reads
            // "3:2+5:4".
            std::string ratios;
            for (Irregular* tuplet : TupletsOf(chord))
                ratios += (ratios.empty() ? "" : "+") + std::to_string(tuplet->GetNumerator()) + ":" +
                          std::to_string(tuplet->GetDenominator());
            out += (out.empty() ? "" : " ") + (ratios.empty() ? std::string("-") : ratios);
        }
        return out;
    }
    static size_t MarkCount(Irregular* tuplet) {
        size_t count = 0;
        for (MarkIrreg* mark : Children<MarkIrregIrregRel>(tuplet))
            count += mark != nullptr;
        return count;
    }
};

TEST_F(TupletInsertionTest, ATripletIsMadeRemovedByTheSameRatioAndJoinedByAnother) {
    const std::vector<Chords*> eighths = Run(0, kTreble, 3);
    Mark();
    const std::vector<uint8_t> plain = SaveBytes();
    Tuplets(3, 2);
    EXPECT_EQ(Ratios(eighths), "3:2 3:2 3:2");
    Irregular* triplet = TupletsOf(eighths[0]).front();
    EXPECT_EQ(MarkCount(triplet), 3u);
    // An eighth in a 3:2 tuplet lasts 1/8 x 2/3 = 1/12 of a whole.
    EXPECT_DOUBLE_EQ(SymbolDuration(eighths[0]), 1.0 / 12);
    EXPECT_EQ(Fault(), "");

    Tuplets(3, 2);
    EXPECT_EQ(Ratios(eighths), "- - -");
    EXPECT_TRUE(SaveBytes() == plain);

    Tuplets(3, 2);
    // The ratio differs from the 3:2 already there, so nothing is toggled off and each chord ends
    // up in both tuplets.
    Tuplets(5, 4);
    EXPECT_EQ(Ratios(eighths), "3:2+5:4 3:2+5:4 3:2+5:4");
    EXPECT_EQ(Fault(), "");
}

TEST_F(TupletInsertionTest, AnUnmarkedNoteCutsTheRunIntoTwoTuplets) {
    const std::vector<Chords*> sixteenths = Run(0, kBass, 5, 16);
    window->Redraw();
    const Rect third = BoundsOf(sixteenths[2]);
    // The spans stop 5 units short of the third note on either side, leaving notes 1-2 and 4-5 as
    // separate runs.
    Tuplets(3, 2, {{-30000, third.left - 5}, {third.right + 5, 30000}});
    EXPECT_EQ(Ratios(sixteenths), "3:2 3:2 - 3:2 3:2");
    // Equal ratios would also fit one tuplet reaching over the gap, so the objects themselves are
    // compared.
    EXPECT_NE(TupletsOf(sixteenths[0]).front(), TupletsOf(sixteenths[3]).front());
    // A run of two still becomes a 3:2 tuplet: the ratio does not fix the number of members.
    EXPECT_EQ(MarkCount(TupletsOf(sixteenths[0]).front()), 2u);
}

TEST_F(TupletInsertionTest, InterleavedVoicesGetATupletEach) {
    std::vector<Chords*> upper, lower;
    for (int i = 0; i < 6; ++i)
        (i % 2 ? lower : upper).push_back(Note(0, kTreble, 60 + i * 140, i % 2 ? 3 : 8));
    InStep([&] {
        Voice* voice2 = MeasureStaffVoiceRel::NewVoice(score->MeasureStaffAt(At(0), kTreble), 2);
        for (Chords* chord : lower) {
            // The chord leaves its present voice before it joins voice 2, so that it is not linked
            // to both.
            VoiceVoiceSymbolRel::Unlink(chord);
            VoiceVoiceSymbolRel::Link(voice2, chord);
        }
    });
    Tuplets(3, 2);
    EXPECT_EQ(Ratios(upper), "3:2 3:2 3:2");
    EXPECT_EQ(Ratios(lower), "3:2 3:2 3:2");
    Irregular* first = TupletsOf(upper[0]).front();
    EXPECT_EQ(MarkCount(first), 3u);
    EXPECT_FALSE(first->SpansVoices());
    EXPECT_NE(first, TupletsOf(lower[0]).front());
    EXPECT_EQ(Fault(), "");
}

TEST_F(TupletInsertionTest, GraceChordsAreNeverMembersAndAloneMakeNoTuplet) {
    Chords* a = Note(0, kTreble, 100, 5);
    Chords* grace = Note(0, kTreble, 250, 6, 8, true);
    Chords* b = Note(0, kTreble, 400, 5);
    Chords* c = Note(0, kTreble, 600, 5);
    Tuplets(3, 2);
    EXPECT_EQ(Ratios({a, grace, b, c}), "3:2 - 3:2 3:2");
    EXPECT_EQ(Fault(), "");

    // A fresh score for the second half; the chords above must not be used after this.
    TearDown();
    SetUp();
    Note(0, kTreble, 300, 6, 8, true);
    Note(0, kTreble, 400, 7, 8, true);
    Mark();
    const std::vector<uint8_t> before = SaveBytes();
    Tuplets(3, 2);
    EXPECT_TRUE(SaveBytes() == before);
    EXPECT_EQ(Fault(), "");
}

TEST_F(TupletInsertionTest, ATupletThatOverfillsIsRefusedWithAutomaticSpacingOnly) {
    for (uint8_t spacing : {1, 0}) {
        SCOPED_TRACE(int(spacing));
        TearDown();
        SetUp();
        // Set after SetUp, so that the setting goes into the score just built.
        InStep([&] { Notes()->SetAutoSpacing(spacing); });
        // A full measure of eighths: three of them in the time of four overfill it.
        const std::vector<Chords*> eighths = Run(0, kTreble, 8);
        Mark();
        const std::vector<uint8_t> before = SaveBytes();
        const Rect fourth = BoundsOf(eighths[3]);
        // Three eighths at 3:4 last 3 x 1/8 x 4/3 = 1/2; with the five left plain that makes 1.125
        // wholes in a measure of 1.
        Tuplets(3, 4, {{-30000, fourth.left - 5}});
        if (spacing) {
            EXPECT_TRUE(SaveBytes() == before);
        } else {
            EXPECT_EQ(Ratios({eighths[0], eighths[2], eighths[3]}), "3:4 3:4 -");
            double total = 0;
            EXPECT_TRUE(VoiceExceedsMeter(VoiceVoiceSymbolRel::par(eighths[0]), total));
        }
        EXPECT_EQ(Fault(), "");
    }
}

TEST_F(TupletInsertionTest, CrossStaffBeamsAreDissolvedFirstAndOrdinaryBeamsStay) {
    const std::vector<Chords*> upper = Run(0, kTreble, 3, 8, 3);
    const std::vector<Chords*> lower = Run(0, kBass, 3, 8, 7);
    Mark();
    InStep([&] { CrossStaffBeams(Port(), Sheet(), Doc(), 1); });
    // Both staves share a stem before the command runs; without this the later check that they
    // differ would prove nothing.
    ASSERT_EQ(StemOf(upper[0]), StemOf(lower[0]));
    ASSERT_TRUE(BeamOf(upper[0])->IsCrossBeam());
    // An ordinary beam in the next measure.
    const std::vector<Chords*> later = Run(1, kTreble, 2);
    InStep([&] { score->BeamOver(Port(), {StemOf(later[0]), StemOf(later[1])}, BeamSpec{}); });
    Beam* ordinary = BeamOf(later[0]);
    Tuplets(3, 2);
    EXPECT_NE(StemOf(upper[0]), StemOf(lower[0]));
    EXPECT_EQ(BeamOf(upper[0]), nullptr);
    // The same beam object must survive, not an equal one built anew.
    EXPECT_EQ(BeamOf(later[0]), ordinary);
    EXPECT_EQ(Ratios(upper), "3:2 3:2 3:2");
    EXPECT_EQ(Ratios(lower), "3:2 3:2 3:2");
    EXPECT_EQ(Fault(), "");
}

} // namespace
