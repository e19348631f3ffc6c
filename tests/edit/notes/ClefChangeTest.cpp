// What follows a changed clef: the shift between clef kinds, the clef before
// and the end of a clef's reach (a line-start clef standing before every note
// and clef change of its measure), the line-start clefs and key signatures
// that follow, the notes and rests that move, and the ties broken at a clef.
#include "support/SignatureScore.h"

#include "edit/DrawnObjectCache.h"
#include "edit/notes/ClefChange.h"
#include "edit/notes/ImpliedAccidental.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ClafSignature.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"

namespace {

// Puts clefs, notes, rests, key signatures and ties into a score of several systems and checks
// what a changed clef does to them. Line-start clefs open the systems, while clef changes stand at
// a place inside a measure. Follow runs the work in its required order: find the next clef, carry
// the new kind to the line-start clefs, then shift the notes in between. Tests make their edits in
// steps of the undo manager and compare steps, sounding pitches, glyph counts and saved bytes.
constexpr uint8_t kClefChangeTestTreble = 1;
constexpr uint8_t kClefChangeTestBass = 2;
constexpr uint8_t kAlto = 8;
// The shift table below gives 0 between this kind and the treble clef, so changing to it moves no
// notes.
constexpr uint8_t kBox = 11;

class ClefChangeTest : public SignatureScore {
protected:
    // The opening clef of the staff, and the line-start clef of the second system.
    void Starts(uint8_t kind, int docStaff = 0) {
        first = Start(0, kind, docStaff);
        second = Start(kPerSystem, kind, docStaff);
    }
    // What the clef insertion does after making or changing a clef.
    void Follow(Claf* clef, int16_t shift) {
        // The shift is given in staff steps and has to match the old and new kind; it is not
        // worked out here.
        InStep([&] {
            // Must be found before the clef is propagated. A later line-start clef of the same
            // kind ends the reach, so after propagation the next system's clef would do so and the
            // notes behind it would wrongly stay in place.
            Claf* next = FindNextClef(clef);
            Point offset;
            clef->GetOffset(offset);
            PropagateClefToStaticClefs(&port, sheet.get(), Doc(), clef, offset.v);
            ShiftNotesForClefChange(&port, sheet.get(), clef, next, shift);
        });
    }
    // Builds the tie inside an undo step. The lambda captures by reference, which is how the new
    // tie gets out to the caller.
    TieValue* Tie(Note* from, Note* to) {
        TieValue* tie = nullptr;
        InStep([&] {
            auto* a = new MarkValue(StemNoteRel::GetStem(from)->GetMeasure());
            auto* b = new MarkValue(StemNoteRel::GetStem(to)->GetMeasure());
            GenericNoteAttributeRel::Link(from, a);
            GenericNoteAttributeRel::Link(to, b);
            tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
            TieValueMarkValueRel::Link(tie, a);
            TieValueMarkValueRel::Link(tie, b);
        });
        return tie;
    }
    // Counts the tie marks on a note. A note in the middle of a chain has two, one for the tie
    // that arrives and one for the tie that leaves.
    static int TieEnds(Note* note) {
        int count = 0;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            count += dynamic_cast<MarkValue*>(attribute) != nullptr;
        return count;
    }
    // An empty string stands for no key signature as well as for one without a glyph.
    std::string KeyName(int measure, int docStaff = 0) {
        ClafSignature* key = FindKeySignature(At(measure), score->DocStaffAt(docStaff));
        return key && key->GetGlyph() ? std::string(key->GetGlyph()->GetName()) : std::string();
    }
    int32_t Pitch(Note* note) { return SoundingPitch(&port, note); }

    // Both are null until Starts has been called.
    StaticClaf* first = nullptr;
    StaticClaf* second = nullptr;
};

} // namespace

TEST_F(ClefChangeTest, TheShiftIsTheStepsByWhichANoteKeepsItsPitch) {
    // The shifts add up, so a row can be checked through kind 1: from 5 to 3 is -7 less 19, or
    // -26, and from 8 to 2 is 12 less 6, or 6. Going back reverses the sign.
    const struct {
        uint8_t from, to;
        int16_t shift;
    } rows[] = {{1, 2, 12}, {2, 1, -12}, {1, 3, -7}, {1, 4, 7},   {1, 5, 19}, {1, 6, 10},
                {1, 7, 8},  {1, 8, 6},   {1, 9, 4},  {1, 10, 2},  {1, 11, 0}, {1, 12, 0},
                {1, 13, 0}, {8, 2, 6},   {2, 8, -6}, {5, 3, -26}, {7, 7, 0},  {11, 2, 12}};
    for (const auto& row : rows)
        EXPECT_EQ(ClefChangeShift(row.from, row.to), row.shift) << int(row.from) << " to " << int(row.to);
}

TEST_F(ClefChangeTest, ALineStartClefStandsBeforeEveryNoteAndClefChangeOfItsMeasure) {
    Starts(kClefChangeTestTreble);
    MovingClaf* early = Change(0, 50, kClefChangeTestBass);
    MovingClaf* late = Change(2, 700, kAlto);
    EXPECT_EQ(ClefPlace(first), kBeforeEverything);
    EXPECT_EQ(ClefPlace(early), 50);
    EXPECT_EQ(FindPreviousClef(early), first);
    EXPECT_EQ(FindPreviousClef(late), early);
    // The search for an earlier clef crosses measures and finds both kinds, clef changes and
    // line-start clefs.
    EXPECT_EQ(FindPreviousClef(second), late);
    EXPECT_EQ(FindPreviousClef(first), nullptr);
    EXPECT_TRUE(HasMovingClefAfter(first)) << "a clef change at 50 follows the line-start clef";
    // There is a later change in measure 2, but the question concerns the clef's own measure only.
    EXPECT_FALSE(HasMovingClefAfter(early));
    EXPECT_EQ(FindNextClef(first), early);
    EXPECT_EQ(FindNextClef(early), late);
    // The second system's clef is an alto clef only after propagation: as a
    // treble clef it does not end the alto clef's reach.
    EXPECT_EQ(FindNextClef(late), nullptr);
    EXPECT_EQ(FindNextClef(second), nullptr);
    // Sets by hand what propagation would do, to show that the matching kind is what makes this
    // clef count.
    second->SetKind(kAlto);
    EXPECT_EQ(FindNextClef(late), second) << "a later line-start clef of the same kind ends the reach";
}

// From a treble, bass or alto staff to every clef: a clef change in the
// middle of the second measure moves the notes and rests after it, up to the
// end of the score, and every note keeps its pitch.
TEST_F(ClefChangeTest, EveryClefChangeKeepsThePitchesOfTheNotesAfterIt) {
    for (uint8_t from : {kClefChangeTestTreble, kClefChangeTestBass, kAlto})
        for (uint8_t to = ClafKinds::kFirst; to <= ClafKinds::kLast; ++to) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            // Starts each pair of clefs on a fresh score. The surrounding calls by GoogleTest stay
            // balanced, since one tear-down and one set-up are added together.
            ScoreFixture::TearDown();
            SetUp();
            Starts(from);
            std::vector<Note*> notes;
            // Makes 24 notes, four to each place, in the order of measure and x. The clef change
            // at 500 in measure 1 falls after the third place, so indexes from 12 on are the ones
            // that move.
            for (int measure : {0, 1, 5})
                for (int32_t x : {250, 750})
                    for (int16_t step : {-3, 1, 6, 13})
                        notes.push_back(NoteAt(measure, x, step));
            Pause* restBefore = RestAt(1, 300);
            Pause* restAfter = RestAt(1, 800);
            // Taken before the clef changes, since the pitch depends on the clef in force.
            std::vector<int32_t> pitches;
            for (Note* note : notes)
                pitches.push_back(Pitch(note));
            const int16_t shift = ClefChangeShift(from, to);

            MovingClaf* change = nullptr;
            InStep([&] { change = Change(1, 500, to); });
            Follow(change, shift);
            EXPECT_EQ(Fault(), "");
            for (size_t i = 0; i < notes.size(); ++i) {
                EXPECT_EQ(Pitch(notes[i]), pitches[i]) << i;
                const bool after = i >= 4 * 3; // measure 1 at 750 and measure 5
                const int16_t written[] = {-3, 1, 6, 13};
                EXPECT_EQ(notes[i]->GetStep(), written[i % 4] + (after ? shift : 0)) << i;
            }
            EXPECT_EQ(restBefore->GetOffset().v, 2000);
            // A rest moves 500 units for each step, and upward is negative: a shift of 12 takes it
            // from 2000 to -4000.
            EXPECT_EQ(restAfter->GetOffset().v, 2000 - 500 * shift) << "the rest moves with the notes";
            EXPECT_EQ(second->GetKind(), to);
            EXPECT_EQ(std::string(second->GetGlyph()->GetName()), ClafKinds::GlyphName(to));
            EXPECT_EQ(first->GetKind(), from);
        }
}

TEST_F(ClefChangeTest, TheOpeningClefChangedMovesEveryNoteOfTheFirstMeasureUpToTheNextClefChange) {
    Starts(kClefChangeTestTreble);
    Note* opening = NoteAt(0, 0, 5);
    Note* later = NoteAt(3, 500, 5);
    Note* beyond = NoteAt(5, 700, 5);
    Change(5, 500, kAlto);
    Note* underAlto = NoteAt(6, 500, 5);
    const int32_t pitches[] = {Pitch(opening), Pitch(later), Pitch(beyond)};
    // Here an existing clef is altered in place. Its offset has to be set along with its kind,
    // because Follow passes that offset on to the line-start clefs.
    InStep([&] {
        first->SetKind(kClefChangeTestBass);
        first->SetOffset(Point{0, ClafKinds::Y(kClefChangeTestBass)});
    });
    Follow(first, ClefChangeShift(kClefChangeTestTreble, kClefChangeTestBass));
    EXPECT_EQ(opening->GetStep(), 17) << "a note at x 0 follows the line-start clef";
    EXPECT_EQ(later->GetStep(), 17);
    // The note at 700 stands behind the alto change at 500 in the same measure, where the reach
    // ends.
    EXPECT_EQ(beyond->GetStep(), 5) << "under the alto clef change";
    EXPECT_EQ(underAlto->GetStep(), 5);
    EXPECT_EQ(Pitch(opening), pitches[0]);
    EXPECT_EQ(Pitch(later), pitches[1]);
    EXPECT_EQ(second->GetKind(), kClefChangeTestBass);
}

TEST_F(ClefChangeTest, TheReachAndTheLineStartClefsStopAtTheNextClefChange) {
    Starts(kClefChangeTestTreble);
    StaticClaf* otherStaff = Start(kPerSystem, kClefChangeTestTreble, 1);
    Note* before = NoteAt(2, 200, 5);
    Note* inside = NoteAt(6, 100, 5);
    Note* after = NoteAt(6, 800, 5);
    // A clef change ends the reach whatever its kind. The note at 100 in this measure moves by 12
    // to 17, and the one at 800 stays at 5.
    Change(6, 500, kClefChangeTestTreble);
    MovingClaf* bass = nullptr;
    InStep([&] { bass = Change(2, 400, kClefChangeTestBass); });
    Follow(bass, 12);
    EXPECT_EQ(before->GetStep(), 5);
    EXPECT_EQ(inside->GetStep(), 17);
    EXPECT_EQ(after->GetStep(), 5);
    EXPECT_EQ(second->GetKind(), kClefChangeTestBass);
    EXPECT_EQ(otherStaff->GetKind(), kClefChangeTestTreble) << "another staff is left alone";

    // A second clef change later in the same measure takes over the line-start clefs.
    MovingClaf* alto = nullptr;
    // At 100 this change stands before the bass clef at 400, so its reach is short: the note at
    // 200 moves by 6, and the line-start clef keeps the bass kind it was given.
    InStep([&] { alto = Change(2, 100, kAlto); });
    Follow(alto, ClefChangeShift(kClefChangeTestTreble, kAlto));
    EXPECT_EQ(second->GetKind(), kClefChangeTestBass);
    EXPECT_EQ(before->GetStep(), 5 + 6);
    EXPECT_EQ(inside->GetStep(), 17) << "beyond the bass clef change";
}

TEST_F(ClefChangeTest, ALaterLineStartClefOfTheNewKindEndsTheNotesReachButNotTheClefWalk) {
    Starts(kClefChangeTestTreble);
    StaticClaf* third = nullptr;
    InStep([&] {
        // The second system already has the new kind while the third does not. The notes' reach
        // thus ends at the second system, yet propagation must pass over it and still change the
        // third.
        second->SetKind(kClefChangeTestBass);
        third = Start(6, kClefChangeTestTreble);
    });
    Note* inFirstSystem = NoteAt(3, 500, 5);
    Note* inSecondSystem = NoteAt(kPerSystem, 500, 5);
    MovingClaf* bass = nullptr;
    InStep([&] { bass = Change(1, 500, kClefChangeTestBass); });
    Follow(bass, 12);
    EXPECT_EQ(inFirstSystem->GetStep(), 17);
    EXPECT_EQ(inSecondSystem->GetStep(), 5) << "its own line-start clef is already a bass clef";
    EXPECT_EQ(third->GetKind(), kClefChangeTestBass) << "the walk over the line-start clefs goes on";
}

TEST_F(ClefChangeTest, KeySignaturesUnderTheChangedLineStartClefsTakeTheirNames) {
    Starts(kClefChangeTestTreble);
    // The last argument shows up as the number of D's in the glyph name, and the digit after "cs"
    // follows the clef: 1 under the treble and 2 under the bass.
    score->Key(&port, At(0), 0, kClefChangeTestTreble, 1);
    score->Key(&port, At(2), 0, kClefChangeTestTreble, 2);
    score->Key(&port, At(kPerSystem), 0, kClefChangeTestTreble, 1);
    ASSERT_EQ(KeyName(0), "cs1%D");
    Show();

    MovingClaf* bass = nullptr;
    InStep([&] { bass = Change(2, 500, kClefChangeTestBass); });
    Follow(bass, 12);
    EXPECT_EQ(KeyName(0), "cs1%D");
    EXPECT_EQ(KeyName(2), "cs1%DD") << "drawn before the clef change, under the treble clef";
    EXPECT_EQ(KeyName(kPerSystem), "cs2%D");
    // One holder is left for each name: the opening measure keeps the treble form and the second
    // system has gone over to the bass form.
    EXPECT_EQ(Counts()["cs1%D"], 1);
    EXPECT_EQ(Counts()["cs2%D"], 1);
    EXPECT_EQ(Counts()["ChiaveFa"], 2) << "the clef change's and the line-start clef's";
    EXPECT_EQ(Counts()["ChiaveSol"], 1);

    // Follow leaves the key signature in the clef's own measure alone, so this has to be asked for
    // separately.
    InStep([&] { UpdateKeySignatureForClef(&port, sheet.get(), Doc(), bass); });
    EXPECT_EQ(KeyName(2), "cs2%DD") << "on request, the clef's own measure";
    EXPECT_EQ(Counts().count("cs1%DD"), 0u) << "the old glyph is given back";
}

TEST_F(ClefChangeTest, TiesThatLeaveTheLastChordBeforeTheClefAreBroken) {
    Starts(kClefChangeTestTreble);
    Note* a = NoteAt(1, 300, 5);
    Note* b = NoteAt(1, 700, 5);
    Note* c = NoteAt(2, 300, 5);
    // Note b ends one tie and starts another, so the test can tell whether just the outgoing one
    // is broken.
    Tie(a, b);
    // The search for the chord before the clef goes back a measure and has to cope with a voice
    // that does not exist there.
    Tie(b, c);
    // An empty voice 2 that the previous measure lacks.
    InStep([&] { MeasureStaffVoiceRel::NewVoice(Cell(2), 2); });
    Show();

    // The same clef again: nothing moves, the tie into the clef's measure goes.
    MovingClaf* change = nullptr;
    InStep([&] { change = Change(2, 100, kClefChangeTestTreble); });
    Follow(change, 0);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(c->GetStep(), 5);
    EXPECT_EQ(TieEnds(a), 1);
    // Down from two marks to one: the tie to c is gone and the tie from a remains.
    EXPECT_EQ(TieEnds(b), 1) << "b keeps its tie from a";
    EXPECT_EQ(TieEnds(c), 0);

    // A clef between tied notes of one measure: the tie from the chord before goes.
    MovingClaf* box = nullptr;
    InStep([&] { box = Change(1, 500, kBox); });
    // The shift is 0 here as well, so the tie is broken because of the clef's place and not
    // because a note moved.
    Follow(box, ClefChangeShift(kClefChangeTestTreble, kBox));
    EXPECT_EQ(TieEnds(a), 0);
    EXPECT_EQ(TieEnds(b), 0);
    EXPECT_EQ(Fault(), "");
}

TEST_F(ClefChangeTest, LineStartClefsHoldOneReferenceEachAndUndoGivesBackTheBytes) {
    Starts(kClefChangeTestTreble);
    Start(kPerSystem, kClefChangeTestTreble, 1);
    NoteAt(1, 700, 5);
    RestAt(5, 200);
    Show();
    const References counts = Counts();
    const std::vector<uint8_t> bytes = SaveBytes();
    // The change and its consequences are written out in one step, where Follow would open a
    // second one, so that a single Undo takes everything back.
    InStep([&] {
        MovingClaf* bass = Change(1, 500, kClefChangeTestBass);
        Claf* next = FindNextClef(bass);
        PropagateClefToStaticClefs(&port, sheet.get(), Doc(), bass, ClafKinds::Y(kClefChangeTestBass));
        ShiftNotesForClefChange(&port, sheet.get(), bass, next, 12);
    });
    // The second system's clef goes from treble to bass: one treble reference less, and two bass
    // references counting the clef change itself. The treble clef on the other staff is not
    // touched.
    EXPECT_EQ(Counts()["ChiaveSol"], counts.at("ChiaveSol") - 1);
    EXPECT_EQ(Counts()["ChiaveFa"], 2);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), bytes);
    // Checked in addition to the bytes, so that a glyph reference left over after the undo is
    // noticed too.
    EXPECT_EQ(Counts(), counts);
}

TEST_F(ClefChangeTest, ABrokenTieLeavesNoFreedMarkInTheCacheOfDrawnObjects) {
    Starts(kClefChangeTestTreble);
    Note* a = NoteAt(1, 300, 5);
    Note* b = NoteAt(1, 700, 5);
    Tie(a, b);
    Show();
    InStep([&] {
        // Marks the cache as valid so that the calls below have something to invalidate.
        DrawnObjectCache::SetValid();
        BreakTieFromNote(sheet.get(), b);
        // Note b only ends the tie. Nothing is deleted, so the cached objects may stay.
        EXPECT_TRUE(DrawnObjectCache::IsValid()) << "no tie starts at b";
        BreakTieFromNote(sheet.get(), a);
        // Breaking the tie from its first note deletes marks that the cache might still point to,
        // so the cache must no longer count as valid.
        EXPECT_FALSE(DrawnObjectCache::IsValid());
    });
    EXPECT_EQ(TieEnds(a), 0);
    EXPECT_EQ(TieEnds(b), 0);
    EXPECT_EQ(Fault(), "");
}
