// Grace notes borrow their sound from a neighbour: before the beat from the
// note before, on the beat from the note after, by the document's
// percentages when the run is timed anew; a run without a lender is silent,
// and a grace chord that goes gives its lender its time back.
#include "TimelineScore.h"
#include "midi/MIDIGrace.h"

#include "edit/delete/NoteDeletion.h"
#include "model/structure/preferences/GracePref.h"

namespace {

constexpr int16_t kFromPrevious = 18;
constexpr int16_t kFromNext = 19;

class GraceTimingTest : public TimelineScore {
protected:
    void Prefer(int32_t gracePercent, int32_t cutPercent, int16_t from) {
        InStep([&] {
            GracePref* record = DocumentPreferencesRel::Get<GracePref>(Doc());
            record->SetGraceDurationPercent(gracePercent);
            record->SetCutNoteDurationPercent(cutPercent);
            record->SetBorrowFrom(from);
        });
    }
};

} // namespace

TEST_F(GraceTimingTest, ARunBorrowsFromTheNoteThePreferencesName) {
    struct Case {
        int32_t gracePercent;
        int32_t cutPercent;
        int16_t from;
        const char* first;
        const char* grace;
        const char* second;
    } cases[] = {
        {100, 50, kFromNext, "on 1:0 off 2:0", "on 2:0 off 2:16000", "on 2:16000 off 3:0"},
        {100, 50, kFromPrevious, "on 1:0 off 1:16000", "on 1:16000 off 2:0", "on 2:0 off 3:0"},
        // Percentages outside 1..100 count as their nearest bound.
        {250, 50, kFromNext, "on 1:0 off 2:0", "on 2:0 off 2:16000", "on 2:16000 off 3:0"},
    };
    Chords* first = Note(0, kTreble, 200, 5, 4);
    Chords* grace = Note(0, kTreble, 400, 6, 8, true);
    Chords* second = Note(0, kTreble, 600, 5, 4);
    for (const Case& c : cases) {
        Prefer(c.gracePercent, c.cutPercent, c.from);
        // The run is timed anew, as when a grace note enters it.
        InStep([&] { UpdateGraceGroupTiming(nullptr, FirstNote(grace)); });
        EXPECT_EQ(Sound(FirstNote(first)), c.first) << c.from;
        EXPECT_EQ(Sound(FirstNote(grace)), c.grace) << c.from;
        EXPECT_EQ(Sound(FirstNote(second)), c.second) << c.from;
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

TEST_F(GraceTimingTest, ARunSharesItsTimeByTheWrittenValues) {
    Chords* sixteenth = Note(0, kTreble, 100, 6, 16, true);
    Chords* eighth = Note(0, kTreble, 200, 7, 8, true);
    Chords* half = Note(0, kTreble, 500, 5, 2);
    Prefer(100, 100, kFromNext);
    Rebuild();
    EXPECT_EQ(Sound(FirstNote(sixteenth)), "on 1:0 off 1:8000");
    EXPECT_EQ(Sound(FirstNote(eighth)), "on 1:8000 off 1:24000");
    EXPECT_EQ(Sound(FirstNote(half)), "on 1:24000 off 3:0");
}

TEST_F(GraceTimingTest, ANewDocumentTakesEightyPercentOnTheBeat) {
    Chords* grace = Note(0, kTreble, 100, 6, 8, true);
    Chords* quarter = Note(0, kTreble, 500, 5, 4);
    Rebuild();
    EXPECT_EQ(Sound(FirstNote(grace)), "on 1:0 off 1:12800");
    EXPECT_EQ(Sound(FirstNote(quarter)), "on 1:12800 off 2:0");
}

TEST_F(GraceTimingTest, ARunWithoutLenderIsSilentAndADeletedGraceGivesTheTimeBack) {
    Chords* quarter = Note(0, kTreble, 200, 5, 4);
    Chords* trailing = Note(0, kTreble, 900, 6, 8, true);
    Rebuild();
    EXPECT_EQ(Sound(FirstNote(trailing)), "");
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    Chords* grace = Note(0, kTreble, 100, 6, 8, true);
    Rebuild();
    EXPECT_EQ(Sound(FirstNote(quarter)), "on 1:12800 off 2:0");
    CheckedTimelineStep(
        [&] { DeleteNote(Port(), Sheet(), Doc(), static_cast<::Note*>(FirstNote(grace)), 1, false); });
    EXPECT_EQ(Sound(FirstNote(quarter)), "on 1:0 off 2:0");
}
