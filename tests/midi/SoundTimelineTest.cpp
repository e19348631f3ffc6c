// The sound events of the notation: the time conversions, the events of
// chords and rests as they enter and leave a voice, ties joined and split,
// the key number from staff position, clef and accidental, and the check of a
// whole document's timeline after real edits, undone and redone.
#include "TimelineScore.h"
#include "midi/MIDIUtility.h"

#include "edit/delete/NoteDeletion.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/TieInsertion.h"
#include "edit/notes/TupletInsertion.h"
#include "edit/structure/MeasureInsertion.h"
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "model/marks/TieValue.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <sstream>

namespace {
// Adds nothing to its base and only gives the suite its name. The score, the helpers that place
// notes and rests, and the fault list all come from TimelineScore, while the plain conversion
// tests below run under SoundTimeTest without any fixture.
class SoundTimelineTest : public TimelineScore {};
} // namespace

// A duration is in thousandths of a whole note and a beat holds 32000 clocks, so beats are
// thousandths times unit over 1000. An eighth in 4/4 gives 125 * 4 / 1000 = 0.5 beat, or 16000
// clocks. A triplet eighth gives a third of a beat, 10666.67 clocks, and the fraction is dropped.
TEST(SoundTimeTest, DurationsBecomeBeatsAndClocksOfTheReducedBeatUnit) {
    struct Case {
        int16_t unit;
        double thousandths;
        SoundTime offset;
    } cases[] = {
        {4, 250.0, {1, 0}},           // a quarter in 4/4
        {4, 125.0, {0, 16000}},       // an eighth
        {8, 375.0, {3, 0}},           // a dotted quarter in 6/8
        {4, 1000.0 / 12, {0, 10666}}, // an eighth of a triplet
    };
    for (const Case& c : cases)
        EXPECT_EQ(DurationOffset(c.thousandths, c.unit), c.offset) << c.unit << " " << c.thousandths;
    // Positions count beats from 1 where offsets count from 0: two triplet eighths are two thirds
    // of a beat, so the place is beat 1 plus 21333 clocks.
    EXPECT_EQ(TimeAtPosition(2000.0 / 12, 4), (SoundTime{1, 21333}));
    EXPECT_EQ(TimeAtPosition(250.0, 4), (SoundTime{2, 0}));
    // Six triplet eighths sum to a hair below a half: the next chord starts on beat 3.
    double sixTripletEighths = 0.0;
    for (int i = 0; i < 6; ++i)
        sixTripletEighths += 1000.0 / 12;
    // Plain truncation of a sum just under 500 would give beat 2 with 31999 clocks, so both
    // conversions have to absorb the floating-point error before they cut off the fraction.
    EXPECT_EQ(TimeAtPosition(sixTripletEighths, 4), (SoundTime{3, 0}));
    EXPECT_EQ(DurationOffset(sixTripletEighths, 4), (SoundTime{2, 0}));
    // The clocks add up to 31999, one short of a full beat, so nothing carries over.
    EXPECT_EQ(AddSoundTime({1, 21333}, {0, 10666}), (SoundTime{1, 31999}));
    // This one takes whole notes, not thousandths: 0.375 * 4 is 1.5 beats after beat 1, hence beat
    // 2 and a half.
    EXPECT_EQ(TimeAtWholes(0.375, 4), (SoundTime{2, 16000}));
}

TEST_F(SoundTimelineTest, TheBeatUnitCountsAsThePowerOfTwoBelowIt) {
    // A unit that is already a power of two stays, others fall to the next lower one (6 to 4, 3 to
    // 2, 12 to 8), and zero or a negative value falls back to 4.
    const std::pair<int16_t, int16_t> units[] = {{4, 4}, {8, 8}, {6, 4}, {3, 2}, {12, 8}, {0, 4}, {-2, 4}};
    for (auto [stored, reduced] : units) {
        InStep([&] { At(0)->SetBeatUnit(stored); });
        EXPECT_EQ(ReducedBeatUnit(At(0)), reduced) << stored;
    }
}

TEST_F(SoundTimelineTest, ChordsShareTheirMarksAndMoveTheLaterChords) {
    ChordSpec spec;
    spec.x = 500;
    spec.steps = {1, 3};
    auto* quarter = static_cast<Chords*>(ScoreBuilder::ChordOf(score->Chord(Port(), At(0), spec)));
    InStep([&] { InsertSymbolEvents(Port(), AsVoiceSymbol(quarter)); });
    TimeOn* on = MeasureTimeElementRel::FindTimeOn(At(0), 1, 0);
    TimeOff* off = MeasureTimeElementRel::FindTimeOff(At(0), 2, 0);
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    // The chord has two notes that start and end together, so one on mark and one off mark each
    // serve both and count two references.
    EXPECT_EQ(on->GetRefCount(), 2);
    EXPECT_EQ(off->GetRefCount(), 2);

    // The eighth stands at x 100, left of the quarter at 500, so it comes first in the voice and
    // pushes the quarter back by half a beat.
    Chords* eighth = Note(0, kTreble, 100, 5, 8);
    InStep([&] { InsertSymbolEvents(Port(), AsVoiceSymbol(eighth)); });
    EXPECT_EQ(Sound(FirstNote(quarter)), "on 1:16000 off 2:16000");
    EXPECT_EQ(Sound(FirstNote(eighth)), "on 1:0 off 1:16000");
    // The quarter's two notes have left for the mark at 1:16000, so only the eighth's single note
    // still holds the one at 1:0.
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOn(At(0), 1, 0)->GetRefCount(), 1);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(SoundTimelineTest, ARestTakesItsTimeAndGivesItBack) {
    Chords* chord = Note(0, kTreble, 500, 5, 4);
    // The events are built before the rest exists, so the shift to beat 2 checked below comes from
    // inserting the rest alone.
    Rebuild();
    Pause* rest = Rest(0, kTreble, 100, 4);
    InStep([&] { InsertSymbolEvents(Port(), AsVoiceSymbol(rest)); });
    EXPECT_EQ(Sound(FirstNote(chord)), "on 2:0 off 3:0");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    InStep([&] {
        // The rest gives its time back while it is still linked into the voice, and is unlinked
        // only afterwards.
        RemoveSymbolEvents(AsVoiceSymbol(rest));
        VoiceVoiceSymbolRel::Unlink(AsVoiceSymbol(rest));
    });
    EXPECT_EQ(Sound(FirstNote(chord)), "on 1:0 off 2:0");
}

TEST_F(SoundTimelineTest, DeletingAChordMovesTheLaterOnesAndDropsEmptyMarks) {
    Chords* first = Note(0, kTreble, 200, 5, 4);
    Chords* second = Note(0, kTreble, 600, 7, 4);
    Rebuild();
    EXPECT_EQ(Sound(FirstNote(second)), "on 2:0 off 3:0");
    CheckedTimelineStep(
        [&] { DeleteNote(Port(), Sheet(), Doc(), static_cast<::Note*>(FirstNote(first)), 1, false); });
    EXPECT_EQ(Sound(FirstNote(second)), "on 1:0 off 2:0");
    // Only the second chord ended at 3:0. Once it ends at 2:0 nothing refers to the old mark,
    // which must be gone and not linger empty.
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOff(At(0), 3, 0), nullptr);
}

TEST_F(SoundTimelineTest, ATripletTimesItsNotesAndWhatFollows) {
    const std::vector<Chords*> eighths = Run(0, kTreble, 3);
    Chords* after = Note(0, kTreble, 950, 5, 4);
    Rebuild();
    MarkAround({AsVoiceSymbol(eighths[0]), AsVoiceSymbol(eighths[1]), AsVoiceSymbol(eighths[2])});
    CheckedTimelineStep([&] { InsertTuplets(Port(), Sheet(), Doc(), 1, 3, 2); });
    EXPECT_EQ(Sound(FirstNote(eighths[0])), "on 1:0 off 1:10666");
    EXPECT_EQ(Sound(FirstNote(eighths[1])), "on 1:10666 off 1:21332");
    // The start comes from the note's own position, 2000 / 12 thousandths, and not from the
    // previous end at 21332. Rounding losses therefore don't add up from note to note, at the
    // price of a one-clock gap.
    EXPECT_EQ(Sound(FirstNote(eighths[2])), "on 1:21333 off 1:31999");
    EXPECT_EQ(Sound(FirstNote(after)), "on 2:0 off 3:0");
}

TEST_F(SoundTimelineTest, TiedNotesOfOnePitchSoundOnceAndSplitAgain) {
    Chords* first = Note(0, kTreble, 200, 5, 4);
    Chords* second = Note(0, kTreble, 600, 5, 4);
    Rebuild();
    Mark();
    CheckedTimelineStep([&] { ToggleTies(Port(), Sheet(), Doc(), 1); });
    // A joined pair shares one sounding note: the first keeps the note-on, the second keeps the
    // note-off, and the two events at the seam, 2:0, disappear.
    EXPECT_EQ(Sound(FirstNote(first)), "on 1:0");
    EXPECT_EQ(Sound(FirstNote(second)), "off 3:0");
    EXPECT_EQ(FindNoteOn(FirstNote(second)), nullptr);
    EXPECT_TRUE(AreTiedEventsJoined(FirstNote(first), FirstNote(second)));

    Mark();
    CheckedTimelineStep([&] { ToggleTies(Port(), Sheet(), Doc(), 1); });
    EXPECT_EQ(Sound(FirstNote(first)), "on 1:0 off 2:0");
    EXPECT_EQ(Sound(FirstNote(second)), "on 2:0 off 3:0");
    // The second note had lost its note-on to the tie, so the split has to make a new one, which
    // starts at the default score velocity.
    EXPECT_EQ(FindNoteOn(FirstNote(second))->GetVelocity(), NoteOn::kScoreVelocity);
}

TEST_F(SoundTimelineTest, ASplitPutsTheNotesInTimeOrderAndATieOfTwoPitchesNeverJoins) {
    Chords* first = Note(0, kTreble, 200, 5, 4);
    Chords* second = Note(0, kTreble, 600, 6, 4);
    Rebuild();
    GenericNote* earlier = FirstNote(first);
    GenericNote* later = FirstNote(second);
    InStep([&] {
        MarkValue* a = nullptr;
        MarkValue* b = nullptr;
        CreateTie(static_cast<::Note*>(earlier), static_cast<::Note*>(later), a, b, TieValue::kBelow);
        // The notes lie on steps 5 and 6, so although the tie mark exists the join must leave both
        // pairs of events as they were.
        JoinTiedNoteEvents(Port(), earlier, later);
    });
    EXPECT_EQ(Sound(earlier), "on 1:0 off 2:0");
    EXPECT_EQ(Sound(later), "on 2:0 off 3:0");
    EXPECT_FALSE(IsTiedToNext(earlier));
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    GenericNote* a = later;
    GenericNote* b = earlier;
    // The notes are passed in reverse. The call takes the pointers by reference and swaps them
    // into time order, so a caller can rely on the first being the earlier one afterwards.
    InStep([&] { SplitTiedNoteEvents(Port(), a, b); });
    EXPECT_EQ(a, earlier);
    EXPECT_EQ(b, later);
}

TEST_F(SoundTimelineTest, TheKeyComesFromStaffPositionClefAndAccidental) {
    struct Case {
        uint8_t clef;
        uint8_t accidental;
        int32_t key;
    } cases[] = {
        {ClafKinds::kTreble, 0, 64},
        {ClafKinds::kTreble, 1, 65},
        {ClafKinds::kTreble, 4, 62},
        {ClafKinds::kTreble, 5, 64},
        {2, 0, 43},
        {8, 0, 53},
        {4, 0, 52},
        {3, 0, 76},
    };
    // The note stays on step 1 throughout, so every difference between the expected keys comes
    // from the clef or the accidental. On the treble clef, for example, code 1 raises 64 to 65 and
    // code 4 lowers it to 62.
    Chords* chord = Note(1, kTreble, 500, 1, 4);
    auto* note = static_cast<::Note*>(FirstNote(chord));
    Rebuild();
    for (const Case& c : cases) {
        InStep([&] {
            score->Clef(Port(), At(1), kTreble, c.clef);
            note->SetAccidentalCode(c.accidental);
            // The key is derived from the clef and accidental, so the update follows both changes.
            UpdateNotePitch(Port(), note);
        });
        EXPECT_EQ(FindNoteOn(note)->GetPitch(), c.key) << int(c.clef) << " " << int(c.accidental);
        // The note-off has to carry the same key as the note-on, since in MIDI a note-off ends the
        // note of its own key.
        EXPECT_EQ(FindNoteOff(note)->GetPitch(), c.key);
    }
}

TEST_F(SoundTimelineTest, ARebuiltChordKeepsItsVelocities) {
    Chords* chord = Note(0, kTreble, 500, 5, 4);
    Rebuild();
    InStep([&] { PlaybackUpkeep::SetNoteVelocity(FirstNote(chord), 100); });
    // The events are taken out and put back within one step, and the velocity set before must
    // survive that.
    InStep([&] {
        PlaybackUpkeep::RemoveSymbolEvents(AsVoiceSymbol(chord));
        PlaybackUpkeep::InsertSymbolEvents(AsVoiceSymbol(chord));
    });
    EXPECT_EQ(FindNoteOn(FirstNote(chord))->GetVelocity(), 100);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(SoundTimelineTest, AMeasureInsertedBetweenTiedNotesLetsEachSoundAgain) {
    Chords* last = Note(0, kTreble, 800, 5, 2);
    Chords* next = Note(1, kTreble, 100, 5, 4);
    Rebuild();
    InStep([&] {
        MarkValue* a = nullptr;
        MarkValue* b = nullptr;
        CreateTie(static_cast<::Note*>(FirstNote(last)), static_cast<::Note*>(FirstNote(next)), a, b,
                  TieValue::kBelow);
        JoinTiedNoteEvents(Port(), FirstNote(last), FirstNote(next));
    });
    EXPECT_EQ(Sound(FirstNote(last)), "on 1:0");
    // Times count within a note's own measure, so this 2:0 is the end of the quarter in the second
    // measure.
    EXPECT_EQ(Sound(FirstNote(next)), "off 2:0");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    CheckedTimelineStep([&] { InsertMeasures(Port(), Sheet(), Doc(), 1, 1); });
    // With a measure between them the notes can't sound as one. The half note regains its end, two
    // beats after 1:0, and the quarter regains its start.
    EXPECT_EQ(Sound(FirstNote(last)), "on 1:0 off 3:0");
    EXPECT_EQ(Sound(FirstNote(next)), "on 1:0 off 2:0");
}
