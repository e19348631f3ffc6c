// Beams by hand over the marked notes: one beam per run of neighbours and
// measure, the toggle that removes them, rests by the completion choices, and
// runs built per voice when the marked area holds interleaved voices.
#include "edit/notes/BeamInsertion.h"
#include "support/MarkedPianoScore.h"

#include "model/notes/BeamMarker.h"
#include "model/notes/CrossBeam.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"

namespace {

class BeamInsertionTest : public MarkedPianoScore {
protected:
    void Group() {
        Mark();
        CheckedStep([&] { GroupSelection(Port(), Sheet(), Doc(), 1); });
    }
    static std::vector<BeamSymbol*> Holders(Beam* beam) {
        std::vector<BeamSymbol*> holders;
        for (BeamMarker* marker : beam->Markers())
            holders.push_back(marker->GetHolder());
        return holders;
    }
    // Moves the chord into voice 2 of its measure staff.
    void IntoVoice2(Chords* chord, int measure, int staff) {
        InStep([&] {
            MeasureStaff* cell = score->MeasureStaffAt(At(measure), staff);
            Voice* voice2 = nullptr;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                if (voice->GetNumber() == 2) voice2 = voice;
            if (!voice2) voice2 = MeasureStaffVoiceRel::NewVoice(cell, 2);
            VoiceVoiceSymbolRel::Unlink(chord);
            VoiceVoiceSymbolRel::Link(voice2, chord);
        });
    }
};

TEST_F(BeamInsertionTest, FourEighthsGetOneBeamAndTheCommandAgainTakesItAway) {
    const std::vector<Chords*> eighths = Run(0, kTreble, 4);
    const auto counts = Counts();
    Group();
    EXPECT_EQ(Beaming(eighths), "aaaa");
    Beam* beam = BeamOf(eighths[0]);
    ASSERT_NE(beam, nullptr);
    EXPECT_FALSE(beam->IsCrossBeam());
    const std::vector<BeamSymbol*> order = Holders(beam);
    for (size_t i = 0; i < eighths.size(); ++i)
        EXPECT_EQ(order[i], StemOf(eighths[i])) << i;
    // The four flags went with their glyph references.
    EXPECT_EQ(Counts()["8\xA1"
                       "up"],
              counts.at("8\xA1"
                        "up") -
                  4);
    EXPECT_EQ(Fault(), "");

    Group();
    EXPECT_EQ(Beaming(eighths), "----");
    // The flags are back, with their references; the stems keep the lengths
    // the beam gave them.
    EXPECT_EQ(Counts(), counts);
    EXPECT_EQ(Fault(), "");
}

TEST_F(BeamInsertionTest, RunsEndAtBarLinesLongValuesAndGapsAndALoneEighthGetsAPartialBeam) {
    // Measure 1: eighth, eighth, quarter, eighth; measure 2: eighth, eighth.
    std::vector<Chords*> chords = {Note(0, kTreble, 100, 5), Note(0, kTreble, 300, 6),
                                   Note(0, kTreble, 500, 7, 4), Note(0, kTreble, 800, 6)};
    for (Chords* chord : Run(1, kTreble, 2))
        chords.push_back(chord);
    Group();
    EXPECT_EQ(Beaming(chords), "aa-bcc");
    Beam* lone = BeamOf(chords[3]);
    ASSERT_EQ(lone->Markers().size(), 1u);
    EXPECT_EQ(lone->Markers().front()->GetSide(), 'R');
    EXPECT_EQ(BeamOf(chords[2]), nullptr);
    EXPECT_EQ(Fault(), "");
}

TEST_F(BeamInsertionTest, NeighboursOnlyJoinSoAnUnmarkedNoteCutsTheRun) {
    const std::vector<Chords*> eighths = Run(0, kBass, 5);
    // The third eighth lies outside the marked area, which has a part on either side of it.
    window->Redraw();
    const Rect third = BoundsOf(eighths[2]);
    Mark({{-30000, third.left - 5}, {third.right + 5, 30000}});
    InStep([&] { GroupSelection(Port(), Sheet(), Doc(), 1); });
    EXPECT_EQ(Beaming(eighths), "aa-bb");
}

TEST_F(BeamInsertionTest, InterleavedVoicesAreBeamedVoiceByVoice) {
    // Voice 1 on the odd places, voice 2 on the even ones: the marked area
    // meets them alternately.
    std::vector<Chords*> upper, lower;
    for (int i = 0; i < 8; ++i) {
        Chords* chord = Note(0, kTreble, 60 + i * 110, i % 2 ? 3 : 8);
        (i % 2 ? lower : upper).push_back(chord);
    }
    for (Chords* chord : lower)
        IntoVoice2(chord, 0, kTreble);
    Group();
    EXPECT_EQ(Beaming(upper), "aaaa");
    EXPECT_EQ(Beaming(lower), "aaaa");
    EXPECT_NE(BeamOf(upper[0]), BeamOf(lower[0]));
    EXPECT_EQ(Fault(), "");
}

TEST_F(BeamInsertionTest, RestsFollowTheCompletionChoices) {
    const struct {
        int16_t completion;
        uint8_t stemsOnRests;
        std::string beams; // rest, eighth, rest, eighth, eighth, rest: the holders in order
    } cases[] = {
        // Completion off: rests are passed over, the leading one dropped.
        {BeamChoice::kLeaveSubgroups, 0, "-a-aa-"},
        // Completion on, no stems on rests: an inner rest gets no marker, one
        // that opens or closes the group does.
        {BeamChoice::kCompleteSubgroups, 0, "aa-aaa"},
        {BeamChoice::kCompleteSubgroups, 1, "aaaaaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beams);
        TearDown();
        SetUp();
        InStep([&] {
            Notes()->SetSubgroupCompletion(c.completion);
            Notes()->SetSubgroupStemsOnRests(c.stemsOnRests);
        });
        std::vector<BeamSymbol*> holders = {Rest(0, kTreble, 60),
                                            StemOf(Note(0, kTreble, 200, 5)),
                                            Rest(0, kTreble, 350),
                                            StemOf(Note(0, kTreble, 500, 5)),
                                            StemOf(Note(0, kTreble, 650, 5)),
                                            Rest(0, kTreble, 800)};
        Group();
        std::vector<Beam*> beams;
        for (BeamSymbol* holder : holders)
            beams.push_back(FindBeamOfBeamSymbol(holder));
        EXPECT_EQ(BeamLetters(beams), c.beams);
        EXPECT_EQ(Fault(), "");
    }
}

TEST_F(BeamInsertionTest, RestsAloneMakeNoBeamAndChangeNothing) {
    InStep([&] { Notes()->SetSubgroupCompletion(BeamChoice::kCompleteSubgroups); });
    Rest(0, kTreble, 200);
    Rest(0, kTreble, 600);
    Mark();
    const std::vector<uint8_t> before = SaveBytes();
    Group();
    EXPECT_TRUE(SaveBytes() == before);
}

} // namespace
