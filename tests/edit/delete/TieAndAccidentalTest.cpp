// The ties that leave a note selection (removed, the two notes' events split
// in the tie's own order whichever end is selected) and the sharp, flat,
// natural and enharmonic commands on selected notes.
#include "DeletionScore.h"
#include "support/TieLinks.h"

#include "edit/notes/AccidentalCommand.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/TieBreaking.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"

namespace {

using namespace AccidentalKinds;

class NoteSelectionTest : public DeletionScore {
protected:
    // Makes a chord of a single note, so the first note of its first stem is the whole chord.
    Note* NoteAt(int measure, int32_t x, int16_t step) {
        return Chord(measure, x, {step})->FirstStem()->FirstNote();
    }
    static TieValue* Tie(Note* first, Note* last) { return LinkTie(first, last); }
    // Counts tie ends at a note, not ties. A tie between two notes adds one to each, and the
    // middle note of a chain of two ties has 2.
    static int Ties(Note* note) { return TieEndCount(note); }
    // Collects the accidentals drawn at a note, in the order they are attached, and passes over
    // its other attributes. An empty list means that no sign is shown, which says nothing about
    // the note's accidental code.
    static std::vector<std::string> Signs(Note* note) {
        std::vector<std::string> signs;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            if (auto* sign = dynamic_cast<Accident*>(attribute))
                signs.emplace_back(sign->GetGlyph()->GetName());
        return signs;
    }
    void Apply(AccidentalCommandKind kind, const std::vector<Note*>& notes) {
        InStep([&] { ApplyAccidental(&port, sheet.get(), Doc(), kind, notes); });
    }
};

} // namespace

TEST_F(NoteSelectionTest, TiesToUnselectedNotesGoWithTheirEventsSplitInTheTiesOrder) {
    Note* a = NoteAt(0, 200, 5);
    Note* b = NoteAt(0, 500, 5);
    Note* c = NoteAt(0, 800, 5);
    InStep([&] {
        Tie(a, b);
        Tie(b, c);
    });
    Show();
    // Both selected: the tie between them stays, the one leaving goes.
    InStep([&] { BreakTiesToUnselectedNotes(sheet.get(), {a, b}); });
    // The tie from a to b leaves one end at each of them. b had two ends before, and the one
    // towards c is gone.
    EXPECT_EQ(Ties(a), 1);
    EXPECT_EQ(Ties(b), 1);
    EXPECT_EQ(Ties(c), 0);
    // Only the broken tie has its events split; the tie that stays must not appear here.
    EXPECT_EQ(calls, (std::vector<Call>{{"splitTiedNoteEvents", b, c}}));
    EXPECT_EQ(Fault(), "");

    // Takes back the break, so both ties are there again for the second half. The recorded calls
    // are a plain list beside the score and have to be emptied separately, or the first split
    // would be counted again.
    Manager().Undo();
    calls.clear();
    // The middle note alone: it is the end of one tie and the start of the
    // other, and each split names the tie's start first.
    InStep([&] { BreakTiesToUnselectedNotes(sheet.get(), {b}); });
    EXPECT_EQ(Ties(a) + Ties(b) + Ties(c), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{"splitTiedNoteEvents", a, b}, {"splitTiedNoteEvents", b, c}}));
    EXPECT_EQ(Fault(), "");
}

TEST_F(NoteSelectionTest, EnharmonicRespellingKeepsThePitch) {
    // Treble staff: step 1 E, 2 F, 3 G, 4 A, 5 B.
    const struct {
        const char* name;
        // Positive keys count sharps and negative ones flats: 2 is D major, -1 is F major.
        int8_t key;
        int16_t step;
        uint8_t code;
        // The alteration the note starts with. It is written out in full, so F natural in D
        // carries kNatural although the key would sharpen it.
        int16_t newStep;
        // The expected spelling uses a neighbouring step: F sharp, step 2, becomes G flat, step 3,
        // and E, step 1, becomes D double sharp, step 0. In the last three rows step and code stay
        // as they are, since the command leaves those alterations alone.
        uint8_t newCode;
    } cases[] = {
        {"F sharp in C", 0, 2, kSharp, 3, kFlat},
        {"G flat in C", 0, 3, kFlat, 2, kSharp},
        {"E in C", 0, 1, kNatural, 0, kDoubleSharp},
        {"F natural in D", 2, 2, kNatural, 3, kDoubleFlat},
        {"B flat in F", -1, 5, kFlat, 4, kSharp},
        {"a quarter tone", 0, 5, kMonesis, 5, kMonesis},
        {"a raised natural", 0, 5, kNaturalUp, 5, kNaturalUp},
        {"a lowered natural", 0, 5, kNaturalDown, 5, kNaturalDown},
    };
    const int measure = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreFixture::TearDown();
        SetUp();
        // C major gets no signature object at all, so those rows also cover a staff without one.
        if (c.key != 0) MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(measure), nullptr, 0, 0, c.key, 0);
        Note* note = NoteAt(measure, 500, c.step);
        // Set directly and not through the command, so that the pitch measured next already
        // includes the alteration.
        note->SetAccidentalCode(c.code);
        const int32_t pitch = SoundingPitch(&port, note);
        Show();
        Apply(AccidentalCommandKind::kEnharmonic, {note});
        // The pitch is checked apart from the spelling: a wrong row in the table fails here even
        // if step and code match it.
        EXPECT_EQ(SoundingPitch(&port, note), pitch);
        EXPECT_EQ(note->GetStep(), c.newStep);
        EXPECT_EQ(note->GetAccidentalCode(), c.newCode);
        EXPECT_EQ(Fault(), "");
    }
}

TEST_F(NoteSelectionTest, SharpFlatAndNaturalSetTheAlterationAndTheSignsFollow) {
    Note* f = NoteAt(0, 300, 2);
    // Same step, same measure, further right: whatever sign the first F shows is in force for this
    // one.
    Note* again = NoteAt(0, 700, 2);
    Show();
    // Only the first F is selected, yet the second one's signs have to be worked out again too.
    Apply(AccidentalCommandKind::kSharp, {f});
    EXPECT_EQ(f->GetAccidentalCode(), kSharp);
    EXPECT_EQ(Signs(f), (std::vector<std::string>{NameOf(kSharp, false, false, false)}));
    // The later F now reads the sharp in force and shows its natural.
    EXPECT_EQ(Signs(again), (std::vector<std::string>{NameOf(kNatural, false, false, false)}));

    // With both notes flat, the sign is drawn once, at the first, and carries over to the second.
    Apply(AccidentalCommandKind::kFlat, {f, again});
    EXPECT_EQ(Signs(f), (std::vector<std::string>{NameOf(kFlat, false, false, false)}));
    EXPECT_TRUE(Signs(again).empty()) << "the flat is in force already";

    // Taken after the flats and before the naturals, because the undo below takes back only the
    // last command.
    const References beforeNatural = Counts();
    Apply(AccidentalCommandKind::kNatural, {f, again});
    EXPECT_EQ(f->GetAccidentalCode(), kNatural);
    EXPECT_TRUE(Signs(f).empty()) << "C major leaves F natural";
    EXPECT_TRUE(Signs(again).empty());
    EXPECT_EQ(Fault(), "");
    Manager().Undo();
    EXPECT_EQ(Counts(), beforeNatural);
    // Back to the flat of the step before, not to the unaltered note at the start.
    EXPECT_EQ(f->GetAccidentalCode(), kFlat);
}

TEST_F(NoteSelectionTest, ASharpFirstBreaksATieToAnUnselectedNote) {
    Note* a = NoteAt(0, 300, 2);
    Note* b = NoteAt(0, 700, 2);
    InStep([&] { Tie(a, b); });
    Show();
    // Only the tie's end is selected. The tie has to go because the two notes would no longer have
    // the same pitch.
    Apply(AccidentalCommandKind::kSharp, {b});
    EXPECT_EQ(Ties(a) + Ties(b), 0);
    // The tie's start comes first in the call although the selected note is its end.
    EXPECT_EQ(calls, (std::vector<Call>{{"splitTiedNoteEvents", a, b}}));
    EXPECT_EQ(Fault(), "");
}
