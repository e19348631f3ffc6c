// "Chaises": chords of the treble and the bass staff that sound together are
// merged onto one stem and beamed across the staves, and split again by the
// command run a second time; pairs that differ are left alone; tuplets are
// joined and split with the chords; a chord symbol shared with another voice
// outlives the split.
#include "edit/notes/CrossStaffBeams.h"
#include "support/MarkedPianoScore.h"

#include "model/notes/BeamMarker.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"

namespace {

class CrossStaffBeamsTest : public MarkedPianoScore {
protected:
    void Chaises() {
        Mark();
        CheckedStep([&] { CrossStaffBeams(Port(), Sheet(), Doc(), 1); });
    }
    static ChordSymbol* SymbolOf(Chords* chord) { return ChordSymbolChordRel::GetChordSymbol(chord); }
    static int Flags(Chords* chord) {
        int flags = 0;
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(StemOf(chord)))
            flags += dynamic_cast<Flag*>(attribute) != nullptr;
        return flags;
    }
    Irregular* Tuplet(const std::vector<Chords*>& chords, int16_t n, int16_t m) {
        Irregular* tuplet = nullptr;
        InStep([&] {
            tuplet = Irregular::Create(n, m);
            for (Chords* chord : chords) {
                auto* mark = new MarkIrreg(chord, At(0));
                MarkIrregIrregRel::Link(tuplet, mark);
                VoiceSymbolAttributeRel::Link(chord, mark);
            }
        });
        return tuplet;
    }
};

TEST_F(CrossStaffBeamsTest, EighthsOfBothStavesMergeUnderOneCrossBeamAndSplitAgain) {
    const std::vector<Chords*> upper = Run(0, kTreble, 2, 8, 3);
    const std::vector<Chords*> lower = Run(0, kBass, 2, 8, 7);
    Chaises();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StemOf(upper[i]), StemOf(lower[i]));
        EXPECT_TRUE(StemOf(upper[i])->IsCrossStaff());
        EXPECT_EQ(SymbolOf(upper[i]), SymbolOf(lower[i]));
        EXPECT_EQ(Flags(upper[i]), 0);
    }
    Beam* beam = BeamOf(upper[0]);
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->IsCrossBeam());
    EXPECT_EQ(BeamOf(upper[1]), beam);
    EXPECT_EQ(beam->Markers().size(), 2u);
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(dynamic_cast<CrossBeam*>(beam)), At(0));
    // Every flag went with its glyph reference.
    int flagHolders = 0;
    for (const auto& [name, count] : Counts())
        if (name.rfind("8\xA1", 0) == 0) flagHolders += count;
    EXPECT_EQ(flagHolders, 0);
    EXPECT_EQ(Fault(), "");

    Chaises();
    for (Chords* chord : {upper[0], upper[1], lower[0], lower[1]}) {
        EXPECT_FALSE(StemOf(chord)->IsCrossStaff());
        EXPECT_EQ(BeamOf(chord), nullptr);
        EXPECT_EQ(Flags(chord), 1);
    }
    EXPECT_NE(SymbolOf(upper[0]), SymbolOf(lower[0]));
    // Each stem turns to its own notes: the low treble notes and the high bass notes.
    EXPECT_TRUE(StemOf(upper[0])->IsUp());
    EXPECT_FALSE(StemOf(lower[0])->IsUp());
    // Every flag is back with its glyph reference, each turned as its stem.
    int holders = 0;
    for (const auto& [name, count] : Counts())
        if (name.rfind("8\xA1", 0) == 0) holders += count;
    EXPECT_EQ(holders, 4);
    EXPECT_EQ(Fault(), "");
}

TEST_F(CrossStaffBeamsTest, ChordsThatDifferInLengthStartOrGraceAreNotMerged) {
    const struct {
        const char* what;
        uint8_t upperValue, lowerValue;
        bool lowerAfterRest, upperGrace, lowerGrace;
        bool merged;
    } cases[] = {
        {"an eighth over a quarter", 8, 4, false, false, false, false},
        {"a later start", 8, 8, true, false, false, false},
        {"a grace chord over a chord", 8, 8, false, true, false, false},
        {"two grace chords", 8, 8, false, true, true, true},
        {"two halves", 2, 2, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.lowerAfterRest) Rest(0, kBass, 100, 16);
        Chords* upper = Note(0, kTreble, 400, 3, c.upperValue, c.upperGrace);
        Chords* lower = Note(0, kBass, 400, 7, c.lowerValue, c.lowerGrace);
        Chaises();
        EXPECT_EQ(StemOf(upper) == StemOf(lower), c.merged);
        EXPECT_EQ(Fault(), "");
    }
}

TEST_F(CrossStaffBeamsTest, MergedHalvesPointAwayFromTheirOuterNotesAndTakeTheLeftPlace) {
    // Treble step 9, bass step 3: d = (9 - 5) - (5 - 3) = 2, the stem points down.
    Chords* upper = Note(0, kTreble, 450, 9, 2);
    Chords* lower = Note(0, kBass, 400, 3, 2);
    InStep([&] { StemOf(upper)->SetDirection(Stem::kUp, Port()); });
    const int32_t left = StemOf(lower)->GetPlacement().x;
    const int32_t length = StemOf(upper)->GetLength();
    Chaises();
    Stem* stem = StemOf(upper);
    ASSERT_EQ(stem, StemOf(lower));
    EXPECT_EQ(stem->GetDirection(), Stem::kDown);
    EXPECT_EQ(stem->GetPlacement().x, left);
    EXPECT_EQ(stem->GetLength(), length);
    EXPECT_EQ(BeamOf(upper), nullptr);
    EXPECT_EQ(Fault(), "");
    // The second run splits the half notes, which have no beam.
    Chaises();
    EXPECT_NE(StemOf(upper), StemOf(lower));
    EXPECT_EQ(Fault(), "");
}

TEST_F(CrossStaffBeamsTest, TripletsOfOneRatioJoinAndSplitAndOtherRatiosRefuseTheMerge) {
    const std::vector<Chords*> upper = Run(0, kTreble, 3, 8, 3);
    const std::vector<Chords*> lower = Run(0, kBass, 3, 8, 7);
    Irregular* top = Tuplet(upper, 3, 2);
    Tuplet(lower, 3, 2);
    Chaises();
    ASSERT_EQ(StemOf(upper[0]), StemOf(lower[0]));
    for (Chords* chord : lower)
        EXPECT_EQ(TupletsOf(chord), std::vector<Irregular*>{top});
    EXPECT_TRUE(top->SpansVoices());
    EXPECT_EQ(Fault(), "");
    Chaises();
    EXPECT_NE(StemOf(upper[0]), StemOf(lower[0]));
    ASSERT_EQ(TupletsOf(lower[0]).size(), 1u);
    Irregular* own = TupletsOf(lower[0]).front();
    EXPECT_NE(own, TupletsOf(upper[0]).front());
    EXPECT_FALSE(own->SpansVoices());
    EXPECT_FALSE(TupletsOf(upper[0]).front()->SpansVoices());
    EXPECT_EQ(own->GetNumerator(), 3);
    EXPECT_EQ(Fault(), "");

    // An eighth under 6:4 lasts as long as one under 3:2, but the tuplets
    // cannot be joined: nothing is merged, and the program goes on.
    TearDown();
    SetUp();
    const std::vector<Chords*> sixes = Run(0, kTreble, 3, 8, 3);
    const std::vector<Chords*> threes = Run(0, kBass, 3, 8, 7);
    Tuplet(sixes, 6, 4);
    Tuplet(threes, 3, 2);
    Chaises();
    EXPECT_NE(StemOf(sixes[0]), StemOf(threes[0]));
    EXPECT_EQ(Fault(), "");
}

TEST_F(CrossStaffBeamsTest, VoicesAboveEightAreMergedButNotBeamed) {
    const std::vector<Chords*> upper = Run(0, kTreble, 2, 8, 3);
    const std::vector<Chords*> lower = Run(0, kBass, 2, 8, 7);
    InStep([&] {
        for (int staff : {kTreble, kBass}) {
            Voice* ninth = MeasureStaffVoiceRel::NewVoice(score->MeasureStaffAt(At(0), staff), 9);
            for (Chords* chord : staff == kTreble ? upper : lower) {
                VoiceVoiceSymbolRel::Unlink(chord);
                VoiceVoiceSymbolRel::Link(ninth, chord);
            }
        }
    });
    Chaises();
    for (size_t i = 0; i < upper.size(); ++i) {
        EXPECT_EQ(StemOf(upper[i]), StemOf(lower[i])) << i;
        EXPECT_EQ(BeamOf(upper[i]), nullptr) << i;
        EXPECT_EQ(Flags(upper[i]), 1) << i;
    }
    EXPECT_EQ(Fault(), "");
}

TEST_F(CrossStaffBeamsTest, SplittingKeepsAChordSymbolThatStillHoldsAnotherVoice) {
    // A cross-staff quarter of voice 1 whose chord symbol also holds a chord
    // and stem of voice 2 on the treble staff.
    ChordSpec cross;
    cross.x = 400;
    cross.steps = {4};
    cross.crossStaff = kBass;
    cross.crossSteps = {8};
    ChordSymbol* shared = score->Chord(Port(), At(0), cross);
    Stem* crossStem = shared->FirstStem();
    Chords* other = Note(0, kTreble, 400, 9, 4);
    Stem* otherStem = StemOf(other);
    InStep([&] {
        ChordSymbol* own = SymbolOf(other);
        MeasureStaff* cell = score->MeasureStaffAt(At(0), kTreble);
        Voice* voice2 = MeasureStaffVoiceRel::NewVoice(cell, 2);
        VoiceVoiceSymbolRel::Unlink(other);
        VoiceVoiceSymbolRel::Link(voice2, other);
        ChordSymbolChordRel::Unlink(other);
        ChordSymbolChordRel::Append(shared, other);
        ChordSymbolStemRel::Unlink(own, otherStem);
        ChordSymbolStemRel::Append(shared, otherStem);
        MeasureMeasureSymbolRel::Unlink(own);
        delete own;
    });
    ASSERT_TRUE(crossStem->IsCrossStaff());
    Mark();
    CheckedStep([&] { RebuildCrossStaffBeam(Port(), Sheet(), crossStem); });
    // The voice-2 chord and its stem still stand in their chord symbol.
    EXPECT_EQ(SymbolOf(other), shared);
    EXPECT_EQ(ChordSymbolStemRel::GetChordSymbol(otherStem), shared);
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(shared), At(0));
    EXPECT_EQ(Fault(), "");
}

} // namespace
