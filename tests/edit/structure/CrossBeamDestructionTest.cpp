// A beam across the treble and the bass staff is also a symbol of its
// measure: it goes with the chords it joins, whether their measure is
// destroyed or the last note of one of its stems is deleted, and it leaves
// the measure before it is freed.
#include "edit/delete/NoteDeletion.h"
#include "edit/notes/CrossStaffBeams.h"
#include "edit/structure/StructureDestruction.h"
#include "support/MarkedPianoScore.h"

#include "model/notes/CrossBeam.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

namespace {

class CrossBeamDestructionTest : public MarkedPianoScore {
protected:
    // Two eighths on each staff of the first measure merged under one cross
    // beam; answers the treble chords.
    std::vector<Chords*> CrossBeamed() {
        const std::vector<Chords*> upper = Run(0, kTreble, 2, 8, 3);
        Run(0, kBass, 2, 8, 7);
        Mark();
        InStep([&] { CrossStaffBeams(Port(), Sheet(), Doc(), 1); });
        Beam* beam = BeamOf(upper[0]);
        EXPECT_TRUE(beam && beam->IsCrossBeam());
        return upper;
    }
    bool HoldsACrossBeam(Measure* measure) {
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
            if (dynamic_cast<CrossBeam*>(symbol)) return true;
        return false;
    }
};

TEST_F(CrossBeamDestructionTest, AMeasureWithACrossStaffBeamGoesWithTheBeamAndLeavesTheNextIntact) {
    const std::vector<Chords*> later = Run(1, kTreble, 2, 8, 3);
    CrossBeamed();
    System* system = SystemMeasureRel::GetSystem(At(0));
    Measure* next = At(1);
    CheckedStep([&] { DestroyMeasure(Port(), Sheet(), Doc(), At(0)); });
    EXPECT_EQ(Children<SystemMeasureRel>(system).Next(), next);
    EXPECT_NE(BeamOf(later[0]), nullptr);
    EXPECT_EQ(Fault(), "");
}

TEST_F(CrossBeamDestructionTest, DeletingTheLastNoteOfACrossBeamedStemTakesTheBeamOutOfItsMeasure) {
    const std::vector<Chords*> upper = CrossBeamed();
    // The first stem holds a treble and a bass note; it goes with the second.
    std::vector<::Note*> notes;
    for (GenericNote* note : Children<StemNoteRel>(StemOf(upper[0])))
        notes.push_back(static_cast<::Note*>(note));
    ASSERT_EQ(notes.size(), 2u);
    CheckedStep([&] {
        for (::Note* each : notes)
            DeleteNote(Port(), Sheet(), Doc(), each, 0, true);
    });
    EXPECT_EQ(BeamOf(upper[1]), nullptr);
    EXPECT_FALSE(HoldsACrossBeam(At(0)));
    EXPECT_EQ(Fault(), "");
}

} // namespace
