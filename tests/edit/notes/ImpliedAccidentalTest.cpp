// Pitches of notes from their staff step under every clef and key, the
// accidental a key signature implies, and the key and clef in force.
#include "edit/notes/ImpliedAccidental.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class ImpliedAccidentalTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        Build();
    }
    // Two systems of two measures; the clef and key stand in the first measure.
    void Build(uint8_t clef = 1, int8_t key = 0) {
        score.emplace().Pages({2}).Preferences().Staves(&port).Measures(2);
        MeasureStaffMeasStaffSymRel::Link(Cell(0, 0), new StaticClaf(nullptr, clef, 0, 0, 0));
        if (key != 0) MeasureStaffMeasStaffSymRel::Link(Cell(0, 0), new ClafSignature(nullptr, 0, 0, key, 0));
    }
    Measure* MeasureAt(int system, int index) { return score->MeasuresOf(system).at(index); }
    MeasureStaff* Cell(int system, int index) { return score->MeasureStaffAt(MeasureAt(system, index), 0); }
    Note* NoteAt(int16_t step, uint8_t alteration = 0, int system = 0, int measure = 0, int32_t x = 500) {
        ChordSpec spec;
        spec.steps = {step};
        spec.x = x;
        auto* chord = static_cast<Chords*>(
            ScoreBuilder::ChordOf(score->Chord(&port, MeasureAt(system, measure), spec)));
        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
            auto* plain = static_cast<Note*>(note);
            plain->SetAccidentalCode(alteration);
            return plain;
        }
        return nullptr;
    }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
};

struct PitchCase {
    uint8_t clef;
    int8_t key;
    int16_t step;
    int32_t natural;
    int32_t keyPitch;
    uint8_t implied;
};

TEST_F(ImpliedAccidentalTest, PitchesFromClefKeyAndStep) {
    const PitchCase cases[] = {
        {1, 2, 1, 64, 64, 0},   // treble, D major, bottom line E4
        {1, 2, 8, 76, 76, 0},   // the top space E5
        {1, 2, 9, 77, 78, 1},   // the top line F5: sharp
        {2, -1, 10, 59, 58, 2}, // bass, F major, the B below middle C: flat
        {1, -7, -1, 60, 59, 2}, // C-flat major, middle C
        {1, 7, 5, 71, 72, 1},   // C-sharp major, the B above middle C
        {1, 7, -2, 59, 60, 1},  // and the B below it
        {1, 0, 3, 67, 67, 0},   // C major: nothing implied
    };
    for (const PitchCase& c : cases) {
        Build(c.clef, c.key);
        Note* note = NoteAt(c.step);
        EXPECT_EQ(NaturalPitch(&port, note), c.natural) << int(c.clef) << " " << int(c.key) << " " << c.step;
        EXPECT_EQ(KeyPitch(&port, note), c.keyPitch) << int(c.clef) << " " << int(c.key) << " " << c.step;
        EXPECT_EQ(ImpliedAccidental(&port, note), c.implied)
            << int(c.clef) << " " << int(c.key) << " " << c.step;
    }
}

TEST_F(ImpliedAccidentalTest, TheBottomLineUnderEveryClef) {
    // Kinds 1 to 13: treble, bass, treble 8va, treble 8vb, bass 8vb, baritone,
    // tenor, alto, mezzo-soprano, soprano, and the three percussion clefs.
    const int32_t pitches[] = {64, 43, 76, 52, 31, 47, 50, 53, 57, 60, 64, 64, 64};
    for (uint8_t kind = 1; kind <= 13; ++kind) {
        Build(kind);
        EXPECT_EQ(NaturalPitch(&port, NoteAt(1)), pitches[kind - 1]) << int(kind);
    }
}

TEST_F(ImpliedAccidentalTest, EveryKeyAltersAsManyDegreesAsItHasAccidentals) {
    for (int8_t key = -7; key <= 7; ++key) {
        Build(1, key);
        int sharps = 0, flats = 0;
        for (int16_t step = -1; step <= 5; ++step) { // C4 .. B4
            const uint8_t implied = ImpliedAccidental(&port, NoteAt(step));
            sharps += implied == 1;
            flats += implied == 2;
        }
        EXPECT_EQ(sharps, key > 0 ? key : 0) << int(key);
        EXPECT_EQ(flats, key < 0 ? -key : 0) << int(key);
    }
}

TEST_F(ImpliedAccidentalTest, TheNotesOwnAlterationSetsTheSoundingPitch) {
    // F4 in treble clef: codes 5 to 10 (quarter tones, triple kinds, raised
    // and lowered naturals) leave the pitch alone.
    const struct {
        uint8_t code;
        int32_t pitch;
    } cases[] = {{0, 65}, {1, 66}, {2, 64}, {3, 67}, {4, 63}, {5, 65}, {6, 65}, {8, 65}, {9, 65}, {10, 65}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundingPitch(&port, NoteAt(2, c.code)), c.pitch) << int(c.code);
}

TEST_F(ImpliedAccidentalTest, TheKeyInForceStaysInItsSystem) {
    Build(1, 3);
    DocStaff* staff = score->DocStaffAt(0);
    EXPECT_EQ(KeyInForce(MeasureAt(0, 1), staff), 3); // an earlier measure of the system
    EXPECT_EQ(KeyInForce(MeasureAt(1, 0), staff), 0); // not into the next system
    EXPECT_EQ(FindKeySignature(MeasureAt(0, 1), staff), nullptr);
    EXPECT_NE(FindKeySignature(MeasureAt(0, 0), staff), nullptr);
    EXPECT_EQ(KeyPitch(&port, NoteAt(9, 0, 1, 0)), 77); // F5 in the next system: natural
    EXPECT_DEATH(FindKeySignature(nullptr, staff), "m && ds, file ZunaNote");
}

TEST_F(ImpliedAccidentalTest, AClefChangeCountsFromItsPlaceOn) {
    MeasureStaffMeasStaffSymRel::Link(Cell(0, 0), new MovingClaf(nullptr, 2, 0, 80, 400, 0));
    EXPECT_EQ(NaturalPitch(&port, NoteAt(1, 0, 0, 0, 300)), 64); // before it: treble
    EXPECT_EQ(NaturalPitch(&port, NoteAt(1, 0, 0, 0, 500)), 43); // after it: bass
    EXPECT_EQ(NaturalPitch(&port, NoteAt(1, 0, 0, 1, 100)), 43); // and in the next measure
}

} // namespace
