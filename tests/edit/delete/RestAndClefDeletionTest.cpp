// Deleting rests (with their voice, beam and tuplet mark) and clef changes
// (the following notes keep their pitches under the clef in force, and the
// system-start clefs of the stretch follow it).
#include "DeletionScore.h"

#include "edit/delete/ClefDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "edit/notes/ImpliedAccidental.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Flag.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"

namespace {

// The clef kind that the deleted change brings in. The tests hand it to ClefChangeShift as the
// clef going away, with treble as the clef that takes its place.
constexpr uint8_t kRestAndClefDeletionTestBass = 2;

class RestDeletionTest : public DeletionScore {
protected:
    // Runs the deletion inside InStep, as the class's other edits to a built score do. The
    // defaults, voice 1 without force, are the ones under which the rests of these tests do get
    // deleted; a call with another voice and no force is expected to change nothing.
    void Delete(Pause* rest, int16_t voice = 1, bool force = false) {
        InStep([&] { DeleteVoiceSymbol(&port, sheet.get(), Doc(), rest, voice, force); });
    }
    // Counts an owner's children under one relation by walking them, so it needs an owner that
    // still exists after the edit under test.
    template <class Rel, class Owner> static int Count(Owner* owner) {
        int count = 0;
        // Each child adds the result of its null test, 1 for a real child.
        for (auto* child : Children<Rel>(owner))
            count += child != nullptr;
        return count;
    }
};

class ClefDeletionTest : public DeletionScore {
protected:
    // Puts a clef change at x inside a measure. The glyph and the vertical position are both
    // derived from kind, so the three cannot disagree; a mismatch would blur what the glyph counts
    // below say about the kind.
    MovingClaf* Change(int measure, int32_t x, uint8_t kind) {
        return MeasureStaffMeasStaffSymRel::NewMovingClaf(Cell(measure), Glyph(ClafKinds::GlyphName(kind)),
                                                          kind, 0, 80, x, ClafKinds::Y(kind));
    }
    // Puts a clef at the start of a measure's staff. It derives glyph and height from kind as
    // Change does, but takes no x.
    StaticClaf* Start(int measure, uint8_t kind) {
        return MeasureStaffMeasStaffSymRel::NewStaticClaf(Cell(measure), Glyph(ClafKinds::GlyphName(kind)),
                                                          kind, 0, 0, ClafKinds::Y(kind));
    }
    // The pitch a note sounds with the clefs now in the score. Steps alone cannot show that a
    // deletion was right, because a kept pitch means a changed step; the test compares both.
    int32_t Pitch(Note* note) { return SoundingPitch(&port, note); }
};

} // namespace

TEST_F(RestDeletionTest, TheOnlyRestGoesWithItsVoiceAndItsTime) {
    // Counted before the rest is made, so equality after the deletion means that everything the
    // rest and its voice referred to has been given back.
    const References bare = Counts();
    Pause* rest = Rest(0, 500);
    Show();
    Delete(rest);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(Counts(), bare);
    // The rest was the only symbol of its voice, so the voice must not stay behind empty.
    EXPECT_EQ(Count<MeasureStaffVoiceRel>(Cell(0)), 0);
    // The whole list is compared, so a second call would fail as well as a missing one. The rest
    // serves only as an address here and is not read after its deletion.
    EXPECT_EQ(calls, (std::vector<Call>{{"removeRestTime", rest, nullptr}}));
}

TEST_F(RestDeletionTest, ARestOfABeamTakesTheBeamAndTheEighthsGetTheirFlags) {
    Stem* first = Chord(0, 200, {5}, 8)->FirstStem();
    Pause* rest = Rest(0, 500, 8);
    Stem* last = Chord(0, 800, {5}, 8)->FirstStem();
    // The rest lies between the two chords, so the beam runs across it and removing the rest
    // cannot leave the beam as it was.
    score->BeamOver(&port, {first, rest, last}, {});
    Show();
    Delete(rest);
    EXPECT_EQ(Fault(), "");
    for (Stem* stem : {first, last}) {
        int markers = 0, flags = 0;
        // Beam markers and flags hang on the stem under the same relation, and only the dynamic
        // type tells them apart. Counting per stem catches two flags on one stem and none on the
        // other, which a total would hide.
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem)) {
            markers += dynamic_cast<BeamMarker*>(attribute) != nullptr;
            flags += dynamic_cast<Flag*>(attribute) != nullptr;
        }
        EXPECT_EQ(markers, 0);
        // An unbeamed eighth carries exactly one flag.
        EXPECT_EQ(flags, 1);
    }
}

TEST_F(RestDeletionTest, ARestOfATupletLeavesTheTupletToTheOthers) {
    Irregular* tuplet = Irregular::Create(3, 2);
    Pause* rest = nullptr;
    // The three symbols, their marks and the tuplet's links are all made in one step, before
    // anything is shown or deleted.
    InStep([&] {
        for (int32_t x : {100, 400, 700}) {
            // The middle position, x 400, becomes the rest, and the assignment inside the
            // condition keeps it for the deletion. The outer two become chords.
            VoiceSymbol* symbol =
                x == 400 ? AsVoiceSymbol(rest = Rest(1, x, 8)) : AsVoiceSymbol(ChordIn(Chord(1, x, {5}, 8)));
            // Each mark is tied to two owners, its symbol and the tuplet. Deleting the symbol must
            // therefore also take the mark out of the tuplet's list.
            auto* mark = new MarkIrreg(symbol, At(1));
            VoiceSymbolAttributeRel::Link(symbol, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
        }
    });
    Show();
    Delete(rest);
    EXPECT_EQ(Fault(), "");
    // Three marks less the rest's one. The walk starts from the tuplet itself, so it also relies
    // on the tuplet outliving the rest.
    EXPECT_EQ(Count<MarkIrregIrregRel>(tuplet), 2);
}

TEST_F(RestDeletionTest, ARestOfAnotherVoiceStaysWithoutForce) {
    Pause* rest = Rest(0, 500);
    Show();
    // The saved bytes stand for the whole stored score, so comparing them finds a change anywhere,
    // not only at the rest.
    const std::vector<uint8_t> before = SaveBytes();
    // Asks for voice 3, which is not the rest's voice, and without force that must be a no-op.
    Delete(rest, 3, false);
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_TRUE(calls.empty());
}

// A bass-clef change in the middle of the first measure of a treble staff;
// the second system's start clef shows the bass clef in force there.
TEST_F(ClefDeletionTest, TheNotesAfterAClefChangeKeepTheirPitchesUnderTheClefInForce) {
    // Without a further change the deleted clef reaches to the end of the score; with one it
    // reaches only up to that change.
    for (bool secondChange : {false, true}) {
        SCOPED_TRACE(secondChange ? "up to a further clef change" : "to the end of the score");
        // GoogleTest sets the fixture up once per test, so the second round has to tear down and
        // rebuild by hand to start from an empty score. The framework's own teardown then ends the
        // last round.
        ScoreFixture::TearDown();
        SetUp();
        Start(0, ClafKinds::kTreble);
        StaticClaf* laterStart = Start(2, kRestAndClefDeletionTestBass);
        MovingClaf* change = Change(0, 500, kRestAndClefDeletionTestBass);
        // At x 700 in measure 1 this lies behind the note at 500 there and ahead of measure 2, so
        // next is still in the deleted clef's reach and later is not.
        if (secondChange) Change(1, 700, kRestAndClefDeletionTestBass);
        // All four notes stand on step 5. This one, at x 250, lies before the change at 500, so it
        // reads the treble clef throughout; the one at 750 starts out under the bass clef.
        Note* before = Chord(0, 250, {5})->FirstStem()->FirstNote();
        Note* after = Chord(0, 750, {5})->FirstStem()->FirstNote();
        Note* next = Chord(1, 500, {5})->FirstStem()->FirstNote();
        Note* later = Chord(2, 500, {5})->FirstStem()->FirstNote();
        // Taken while the change still stands, as the pitches that the deletion has to keep.
        const int32_t pitches[] = {Pitch(before), Pitch(after), Pitch(next), Pitch(later)};
        const int16_t shift = ClefChangeShift(kRestAndClefDeletionTestBass, ClafKinds::kTreble);
        // With a shift of 0, the expectations 5 and 5 + shift would be the same and the test could
        // not tell a moved note from an unmoved one.
        ASSERT_NE(shift, 0);
        const std::string bassGlyph =
            "glyph " + std::string(ClafKinds::GlyphName(kRestAndClefDeletionTestBass));
        const int32_t bassHolders = Counts()[bassGlyph];
        Show();

        InStep([&] { DeleteClaf(&port, sheet.get(), Doc(), change); });
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(before->GetStep(), 5);
        EXPECT_EQ(after->GetStep(), 5 + shift);
        EXPECT_EQ(next->GetStep(), 5 + shift);
        EXPECT_EQ(Pitch(before), pitches[0]);
        EXPECT_EQ(Pitch(after), pitches[1]);
        EXPECT_EQ(Pitch(next), pitches[2]);
        if (secondChange) {
            // The further change puts the same bass clef in force from there on, so neither the
            // note nor the start clef behind it has anything to follow.
            EXPECT_EQ(later->GetStep(), 5) << "past the further clef change";
            EXPECT_EQ(laterStart->GetKind(), kRestAndClefDeletionTestBass);
            // Only the deleted change lets go of the bass glyph; the start clef still holds it.
            EXPECT_EQ(Counts()[bassGlyph], bassHolders - 1);
        } else {
            EXPECT_EQ(later->GetStep(), 5 + shift);
            EXPECT_EQ(Pitch(later), pitches[3]);
            EXPECT_EQ(laterStart->GetKind(), ClafKinds::kTreble);
            // Kind and glyph are separate fields, so a start clef that turned treble in kind only
            // would still draw the bass sign.
            EXPECT_EQ(laterStart->GetGlyph()->GetName(), ClafKinds::GlyphName(ClafKinds::kTreble));
            EXPECT_EQ(Counts()[bassGlyph], bassHolders - 2) << "the change's and the start clef's";
        }
    }
}

// The rests in the deleted clef change's reach go back with the notes, and
// a line-start clef after it that already shows the clef in force ends that reach.
TEST_F(ClefDeletionTest, RestsGoBackWithTheNotesUpToTheNextClef) {
    Start(0, ClafKinds::kTreble);
    // Measure 2 opens with the treble clef that the deletion puts back in force, so the rest there
    // was never under the bass clef.
    Start(2, ClafKinds::kTreble);
    MovingClaf* change = Change(0, 500, kRestAndClefDeletionTestBass);
    Pause* before = Rest(0, 250);
    Pause* after = Rest(1, 500);
    Pause* beyond = Rest(2, 500);
    const int16_t shift = ClefChangeShift(kRestAndClefDeletionTestBass, ClafKinds::kTreble);
    Show();
    InStep([&] { DeleteClaf(&port, sheet.get(), Doc(), change); });
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(before->GetOffset().v, 2000);
    // Each step is worth 500 of the offset, counted downwards: a shift of 2 would move the rest
    // from 2000 to 1000, a shift of -2 to 3000.
    EXPECT_EQ(after->GetOffset().v, 2000 - 500 * shift);
    EXPECT_EQ(beyond->GetOffset().v, 2000) << "its line-start clef is a treble clef already";
}
