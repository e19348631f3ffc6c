// The velocity ramp of the note-velocity command: one value, a crescendo or a
// diminuendo laid along the measures the notes lie in, whatever the order of
// the notes, kept within the velocities a note-on may carry, in one step that
// Undo and Redo take back and give again.
#include "midi/VelocityRamp.h"
#include "TimelineScore.h"

#include "midi/MIDIUtility.h"
#include "model/notes/NoteOn.h"

#include <algorithm>

namespace {

class VelocityRampTest : public TimelineScore {
protected:
    void SetUp() override {
        TimelineScore::SetUp();
        // Four quarters in each of the two 4/4 measures of the treble staff.
        for (int measure = 0; measure < 2; ++measure)
            for (Chords* chord : Run(measure, kTreble, 4, 4))
                notes.push_back(FirstNote(chord));
        Rebuild();
    }
    std::vector<int> Velocities(const std::vector<GenericNote*>& which) {
        std::vector<int> velocities;
        for (GenericNote* note : which)
            velocities.push_back(FindNoteOn(note) ? FindNoteOn(note)->GetVelocity() : -1);
        return velocities;
    }
    std::vector<GenericNote*> notes;
};

} // namespace

TEST_F(VelocityRampTest, EachNoteTakesTheVelocityOfItsPlaceAlongTheMeasures) {
    const auto firstMeasure = [&] { return std::vector<GenericNote*>(notes.begin(), notes.begin() + 4); };
    const struct {
        const char* what;
        bool oneMeasure;
        int32_t start, end;
        std::vector<int> expected;
    } cases[] = {
        {"one velocity", false, 90, 90, {90, 90, 90, 90, 90, 90, 90, 90}},
        {"crescendo", false, 40, 120, {40, 50, 60, 70, 80, 90, 100, 110}},
        {"diminuendo", false, 120, 40, {120, 110, 100, 90, 80, 70, 60, 50}},
        {"a single measure", true, 40, 120, {40, 60, 80, 100}},
        {"a single measure, one velocity", true, 127, 127, {127, 127, 127, 127}},
        {"kept within 1..127", false, -40, 400, {1, 15, 70, 125, 127, 127, 127, 127}},
    };
    for (const auto& c : cases) {
        const std::vector<GenericNote*> ramped = c.oneMeasure ? firstMeasure() : notes;
        InStep([&] { ApplyVelocityRamp(Doc(), ramped, c.start, c.end); });
        EXPECT_EQ(Velocities(ramped), c.expected) << c.what;
    }
}

TEST_F(VelocityRampTest, TheOrderOfTheNotesDoesNotChangeTheRamp) {
    std::vector<GenericNote*> reversed(notes.rbegin(), notes.rend());
    InStep([&] { ApplyVelocityRamp(Doc(), reversed, 40, 120); });
    EXPECT_EQ(Velocities(notes), (std::vector<int>{40, 50, 60, 70, 80, 90, 100, 110}));
}

// A third measure, empty but for what a test writes into it.
class VelocityRampThreeMeasuresTest : public VelocityRampTest {
protected:
    int MeasureCount() const override { return 3; }
};

TEST_F(VelocityRampThreeMeasuresTest, ABeatCountsAsItsShareOfAThreeFourMeasure) {
    InStep([&] { At(2)->SetBeats(3); });
    std::vector<GenericNote*> three;
    for (Chords* chord : Run(2, kBass, 3, 4))
        three.push_back(FirstNote(chord));
    Rebuild();
    InStep([&] { ApplyVelocityRamp(Doc(), three, 10, 100); });
    // The third beat starts two thirds into the measure, never past its end.
    EXPECT_EQ(Velocities(three), (std::vector<int>{10, 40, 70}));
}

// The first measure set to 3/4 keeps its four quarters and plays them: its
// fourth beat is a beat of its own, before the next measure's downbeat,
// as the player counts them.
TEST_F(VelocityRampTest, AMeasureHoldingMoreThanItsMeterCountsEveryBeatItPlays) {
    InStep([&] { At(0)->SetBeats(3); });
    const std::vector<GenericNote*> five(notes.begin(), notes.begin() + 5);
    InStep([&] { ApplyVelocityRamp(Doc(), five, 10, 90); });
    EXPECT_EQ(Velocities(five), (std::vector<int>{10, 20, 30, 40, 50}));
}

TEST_F(VelocityRampTest, UndoAndRedoTakeTheVelocitiesBackAndGiveThemAgain) {
    const std::vector<int> before = Velocities(notes);
    CheckedTimelineStep([&] { ApplyVelocityRamp(Doc(), notes, 40, 120); });
    EXPECT_EQ(Velocities(notes), (std::vector<int>{40, 50, 60, 70, 80, 90, 100, 110}));
    Manager().Undo();
    EXPECT_EQ(Velocities(notes), before);
    Manager().Redo();
    EXPECT_EQ(Velocities(notes).back(), 110);
}

TEST_F(VelocityRampTest, NoNotesChangeNothing) {
    const std::vector<int> before = Velocities(notes);
    InStep([&] { ApplyVelocityRamp(Doc(), {}, 40, 120); });
    EXPECT_EQ(Velocities(notes), before);
}
