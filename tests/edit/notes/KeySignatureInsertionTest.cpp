// The key-signature command over ranges of measures: the names that show the
// change with its cancelling naturals, the key at the starts of the systems,
// the key signatures inside the range removed, the key after the range
// restored; the notes transposed into the new key or only given new signs;
// the glyph references kept exact and one Undo restoring every byte.
#include "edit/notes/KeySignatureInsertion.h"
#include "edit/delete/DeletionScore.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/notes/KeyTransposition.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Accident.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafSignature.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"

namespace {

// Runs the key-signature command on a score of four measures in two systems with three staves,
// then reads the result back as short strings, staff steps and pitches. The fixture places clefs
// at both system starts, StartIn adds a key there, and Insert runs the command in one step.
// ExpectUndoneByteForByte wraps such a run: it snapshots the saved bytes and reference counts,
// lets the test check the changed score, and then undoes the step. Two parameterized suites feed
// tables of ranges and of transpositions through this path. The remaining tests cover ties,
// refused arguments and the helper functions that build names, find tonics and look up
// alterations.
constexpr int kKeySignatureInsertionTestViolin = 0;
constexpr int kKeySignatureInsertionTestTreble = 1;
constexpr int kKeySignatureInsertionTestBass = 2;
// These clef kinds come back as the digit in the expected glyph names: cs1 for the treble clef,
// cs2 for the bass clef.
constexpr uint8_t kKeySignatureInsertionTestTrebleClef = 1;
constexpr uint8_t kKeySignatureInsertionTestBassClef = 2;

// Measure indexes passed to At, Cell and KeyAt count from 0, while the range passed to Insert
// counts from 1 and includes both ends. Insert(2, 2, ...) therefore acts on At(1).
class KeySignatureInsertionTest : public DeletionScore {
protected:
    void SetUp() override {
        DeletionScore::SetUp();
        InStep([&] {
            // Measures 0 and 2 open the two systems. Notes and key signatures need a clef in force
            // there, since both the pitch of a step and the name of a key glyph depend on it.
            for (int measure : {0, 2}) {
                score->Clef(&port, At(measure), kKeySignatureInsertionTestViolin,
                            kKeySignatureInsertionTestTrebleClef);
                score->Clef(&port, At(measure), kKeySignatureInsertionTestTreble,
                            kKeySignatureInsertionTestTrebleClef);
                score->Clef(&port, At(measure), kKeySignatureInsertionTestBass,
                            kKeySignatureInsertionTestBassClef);
            }
        });
    }
    // The key at the starts of both systems on every staff.
    void StartIn(int8_t key) {
        // The starting key is its own step, made before the command runs, so undoing the command
        // leaves it in place.
        InStep([&] {
            for (int measure : {0, 2})
                for (int staff : {kKeySignatureInsertionTestViolin, kKeySignatureInsertionTestTreble,
                                  kKeySignatureInsertionTestBass})
                    score->Key(&port, At(measure), staff,
                               staff == kKeySignatureInsertionTestBass ? kKeySignatureInsertionTestBassClef
                                                                       : kKeySignatureInsertionTestTrebleClef,
                               key);
        });
    }
    // The defaults give a plain key change without transposition, towards a major key. The last
    // argument, 0, selects all staves; KeyInsertion::kSelectedStaves would limit the command to
    // marked ones. Running inside one InStep is what lets a single Undo take the whole change
    // back.
    void Insert(int16_t from, int16_t to, int32_t key, int16_t transpose = 0,
                int16_t direction = KeyInsertion::kUp, int16_t mode = KeyInsertion::kMajorChoice) {
        InStep([&] {
            InsertKeySignature(&port, sheet.get(), Doc(), from, to, key, transpose, direction, mode, 0);
        });
    }
    // "none", or the key signature's glyph name ("silent" without one), key and x.
    std::string KeyAt(int measure, int staff = kKeySignatureInsertionTestViolin) {
        // FindKeySignature looks in this measure alone, so "none" means that no signature stands
        // here, not that no key is in force. "silent" is different: a signature object exists and
        // sets the key, but draws nothing.
        ClafSignature* signature = FindKeySignature(At(measure), score->DocStaffAt(staff));
        if (!signature) return "none";
        FontSymbol* glyph = signature->GetGlyph();
        return (glyph ? std::string(glyph->GetName()) : std::string("silent")) + " " +
               std::to_string(signature->GetKey()) + " " + std::to_string(signature->_x);
    }
    // Every key-signature glyph has exactly one reference per key signature holding it.
    void ExpectExactKeyReferences() {
        // Counts the holders by walking all twelve cells, then compares them with the count stored
        // in each glyph whose name begins with "cs". Looking up a glyph that nobody holds yields 0
        // from the map, so a glyph left behind by a removed signature must have a count of 0 as
        // well.
        std::map<FontSymbol*, int> holders;
        for (int measure = 0; measure < 4; ++measure)
            for (int staff : {kKeySignatureInsertionTestViolin, kKeySignatureInsertionTestTreble,
                              kKeySignatureInsertionTestBass})
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(measure, staff)))
                    if (auto* signature = dynamic_cast<ClafSignature*>(symbol))
                        if (signature->GetGlyph()) ++holders[signature->GetGlyph()];
        for (FontSymbol* s = DocumentFontSymbolRel::First(Doc()); s;
             s = DocumentFontSymbolRel::Next(Doc(), s))
            if (s->GetName().substr(0, 2) == "cs") {
                EXPECT_EQ(s->GetRefCount(), holders[s]) << s->GetName();
            }
    }
    // Runs the command, checks the references, then one Undo gives back every
    // byte and count. A command that changes nothing makes no step to undo.
    template <class Work> void ExpectUndoneByteForByte(Work work) {
        // Both snapshots must be taken before the work runs. The work may make at most one step,
        // because a single Undo has to lead back to them.
        const std::vector<uint8_t> before = SaveBytes();
        const References counts = Counts();
        work();
        ExpectExactKeyReferences();
        EXPECT_EQ(Fault(), "");
        // Without this early return, a command that changed nothing would be followed by an Undo
        // that takes back the step before it, such as the starting key, and the comparison would
        // fail.
        if (SaveBytes() == before) {
            EXPECT_EQ(Counts(), counts);
            return;
        }
        Manager().Undo();
        EXPECT_EQ(Counts(), counts);
        EXPECT_TRUE(SaveBytes() == before);
    }
};

struct RangeCase {
    const char* what;
    int8_t startKey; // at both system starts; 0 puts none
    // Counted from 1, both ends included; keys below is indexed from 0. With from 2 and to 3, the
    // new key covers keys[1] and keys[2], and keys[3] shows what is restored after the range.
    int16_t from, to;
    int32_t key;
    std::vector<std::string> keys; // measures 0 .. 3 on the violin staff afterwards
};

// In the first row the range is measure 1 alone: two sharps appear at index 0, and index 1 cancels
// them with two naturals, "$bb", and key 0. In the row from two flats to two sharps, the restored
// key falls on a system start, so index 2 shows two naturals followed by two flats. A new
// signature beside an opening clef stands at x 500; in a measure without a clef, or in place of a
// StartIn signature, it stands at 100. A silent one has x 0.
const RangeCase kRangeCases[] = {
    {"two sharps for one measure", 0, 1, 1, 2, {"cs1%DD 2 500", "cs1$bb 0 100", "none", "none"}},
    {"two sharps over both systems", 0, 1, 3, 2, {"cs1%DD 2 500", "none", "cs1%DD 2 500", "cs1$bb 0 100"}},
    {"three sharps to one, to the end",
     3,
     2,
     4,
     1,
     {"cs1%DDD 3 100", "cs1$-bbD 1 100", "cs1$-D 1 100", "none"}},
    {"two flats to two sharps", -2, 2, 2, 2, {"cs1%BB -2 100", "cs1%bbDD 2 100", "cs1$bbBB -2 100", "none"}},
    {"back to no accidentals", 2, 2, 3, 0, {"cs1%DD 2 100", "cs1$bb 0 100", "silent 0 0", "cs1%DD 2 100"}},
    {"the key already in force", 2, 2, 2, 2, {"cs1%DD 2 100", "none", "cs1%DD 2 100", "none"}},
    {"no accidentals in C", 0, 2, 2, 0, {"none", "silent 0 0", "silent 0 0", "none"}},
};

class KeyRangeTest : public KeySignatureInsertionTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(KeyRangeTest, KeysOverRangesWithTheirNaturalsAndTheKeyRestoredAfter) {
    const RangeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    if (c.startKey) StartIn(c.startKey);
    // The expectations sit inside the work because the helper undoes the change before it returns;
    // checked afterwards, the keys would be the old ones.
    ExpectUndoneByteForByte([&] {
        Insert(c.from, c.to, c.key);
        for (int measure = 0; measure < 4; ++measure)
            EXPECT_EQ(KeyAt(measure), c.keys[measure]) << measure;
    });
}

INSTANTIATE_TEST_SUITE_P(Ranges, KeyRangeTest, ::testing::ValuesIn(kRangeCases));

TEST_F(KeySignatureInsertionTest, EachStaffIsNamedForItsOwnClef) {
    // A clef change to the bass clef at the start of the second system.
    InStep([&] {
        // The clef already standing there is changed in place, so the treble staff reads as treble
        // in the first system and as bass in the second.
        for (StaffMeasureSymbol* symbol :
             Children<MeasureStaffMeasStaffSymRel>(Cell(2, kKeySignatureInsertionTestTreble)))
            if (auto* clef = dynamic_cast<Claf*>(symbol))
                SetField(clef, clef->_kind, kKeySignatureInsertionTestBassClef);
    });
    // The range ends at index 2, so index 3 goes back to no accidentals. Its bass-clef name,
    // "cs2%bbb", holds three naturals for the three flats that end there.
    Insert(1, 3, -3);
    EXPECT_EQ(KeyAt(0, kKeySignatureInsertionTestTreble), "cs1%BBB -3 500");
    EXPECT_EQ(KeyAt(0, kKeySignatureInsertionTestBass), "cs2%BBB -3 500");
    EXPECT_EQ(KeyAt(2, kKeySignatureInsertionTestTreble),
              "cs2%BBB -3 500"); // the clef in force at that system's start
    EXPECT_EQ(KeyAt(3, kKeySignatureInsertionTestBass), "cs2%bbb 0 100");
}

TEST_F(KeySignatureInsertionTest, InsideTheRangeOnlyTheSystemStartsKeepAKeySignature) {
    StartIn(1);
    // A signature in the middle of the first system gives the command something to remove: index 1
    // lies in the range but does not start a system.
    InStep([&] {
        score->Key(&port, At(1), kKeySignatureInsertionTestViolin, kKeySignatureInsertionTestTrebleClef, 4);
    });
    // The range reaches the last measure, so there is no measure after it in which the old key
    // could be restored.
    Insert(1, 4, -1);
    EXPECT_EQ(KeyAt(0), "cs1%B -1 100"); // nothing before it to cancel
    EXPECT_EQ(KeyAt(1), "none");
    EXPECT_EQ(KeyAt(2), "cs1%B -1 100");
    EXPECT_EQ(KeyAt(3), "none");
    ExpectExactKeyReferences();
}

TEST_F(KeySignatureInsertionTest, AKeyOrMeasuresOutOfRangeChangeNothing) {
    const std::vector<uint8_t> before = SaveBytes();
    // Keys run from -7 to 7 and measures from 1 to 4. A value just outside either range is
    // refused, not clamped: clamping 8 to 7 would have changed the saved bytes.
    Insert(1, 2, 8);
    Insert(1, 2, -8);
    Insert(0, 2, 2);
    Insert(3, 5, 2);
    EXPECT_TRUE(SaveBytes() == before);
}

TEST_F(KeySignatureInsertionTest, WithoutTranspositionPitchesStayAndSignsFollowTheKey) {
    Note* f = Chord(0, 300, {2})->FirstStem()->FirstNote();  // F4, natural in C
    Note* c = Chord(0, 600, {-1})->FirstStem()->FirstNote(); // C4
    ExpectUndoneByteForByte([&] {
        // The sounding pitch comes from the note's own accidental code, not from the key. Leaving
        // step and code alone therefore keeps F4 at 65 and C4 at 60, and the new key only changes
        // which signs must be shown.
        Insert(1, 1, 2);
        EXPECT_EQ(f->GetStep(), 2);
        EXPECT_EQ(SoundingPitch(&port, f), 65);
        EXPECT_EQ(SoundingPitch(&port, c), 60);
        // In D major both need a natural sign now.
        ASSERT_NE(FindNoteAccidental(f), nullptr);
        EXPECT_EQ(FindNoteAccidental(f)->GetGlyph()->GetName(), "#A");
        ASSERT_NE(FindNoteAccidental(c), nullptr);
    });
}

// One note before and after a transposing key change. Codes are 0 for natural, 1 for sharp, 2 for
// flat and 3 for double sharp.
struct TransposeCase {
    const char* what;
    int8_t oldKey;
    bool oldMinor;
    int32_t newKey;
    int16_t direction;
    int16_t step;
    uint8_t code;
    int16_t newStep;
    uint8_t newCode;
    // Measured between sounding pitches, so it ties newStep and newCode together. E double sharp
    // is 66; raised from C to C sharp major it would need a triple sharp on step 8, so it becomes
    // F double sharp on step 9: 77 + 2 = 79, a move of 13.
    int32_t semitones; // how far the pitch moves
};

// Treble clef: step -1 is C4, step 1 E4, step 5 B4; the new keys are major.
const TransposeCase kTransposeCases[] = {
    {"C to D up: B to C sharp", 0, false, 2, KeyInsertion::kUp, 5, 0, 6, 1, 2},
    {"C to D up: F sharp to G sharp", 0, false, 2, KeyInsertion::kUp, 2, 1, 3, 1, 2},
    {"C to D up: B flat to C", 0, false, 2, KeyInsertion::kUp, 5, 2, 6, 0, 2},
    {"C to G up: B to F sharp", 0, false, 1, KeyInsertion::kUp, 5, 0, 9, 1, 7},
    {"C to G up: B flat to F", 0, false, 1, KeyInsertion::kUp, 5, 2, 9, 0, 7},
    {"C to G down: B to F sharp", 0, false, 1, KeyInsertion::kDown, 5, 0, 2, 1, -5},
    {"C to C sharp up: an octave, sharpened", 0, false, 7, KeyInsertion::kUp, 1, 0, 8, 1, 13},
    {"C to C sharp down: sharpened in place", 0, false, 7, KeyInsertion::kDown, 1, 0, 1, 1, 1},
    {"A minor to B flat major down", 0, true, -2, KeyInsertion::kDown, 6, 0, 0, 0, -10},
    {"A minor to B flat major up", 0, true, -2, KeyInsertion::kUp, 6, 0, 7, 0, 2},
    // Beyond a double sharp or flat the note is spelled on the next
    // letters, and its pitch moves exactly as the others do.
    {"C double sharp to D sharp", 0, false, 7, KeyInsertion::kUp, -1, 3, 7, 1, 13},
    {"E double sharp to F double sharp", 0, false, 7, KeyInsertion::kUp, 1, 3, 9, 3, 13},
    {"C flat to C sharp: F double sharp to G double sharp", -7, false, 7, KeyInsertion::kUp, 2, 3, 10, 3, 14},
    {"C flat to C sharp: E double sharp to G sharp", -7, false, 7, KeyInsertion::kUp, 1, 3, 10, 1, 14},
    {"C sharp to C flat: D flat to C flat", 7, false, -7, KeyInsertion::kDown, 0, 2, -1, 2, -2},
};

class KeyTransposeTest : public KeySignatureInsertionTest,
                         public ::testing::WithParamInterface<TransposeCase> {};

// A note keeps its degree, not a fixed distance. From A minor to B flat major, C is the third
// degree and goes to D, the third degree there: step 6 to step 7 is 2 semitones up, although the
// tonics lie 1 apart.
TEST_P(KeyTransposeTest, TransposedNotesKeepTheirPlaceInTheScale) {
    const TransposeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    if (c.oldKey) StartIn(c.oldKey);
    Note* note = nullptr;
    InStep([&] {
        // The minor mode has to be stored in a signature of its own, even with key 0, where
        // StartIn is skipped. Rows with key 0 and no minor flag have no signature at all, and the
        // old key then counts as C major.
        if (c.oldMinor)
            MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(0, kKeySignatureInsertionTestViolin), nullptr,
                                                          0, 0, c.oldKey, KeyTransposition::kMinor);
        note = Chord(0, 500, {c.step})->FirstStem()->FirstNote();
        note->SetAccidentalCode(c.code);
    });
    // Taken before the command, because the command changes the same note object in place.
    const int32_t before = SoundingPitch(&port, note);
    ExpectUndoneByteForByte([&] {
        Insert(1, 1, c.newKey, 1, c.direction);
        EXPECT_EQ(note->GetStep(), c.newStep);
        EXPECT_EQ(note->GetAccidentalCode(), c.newCode);
        EXPECT_EQ(SoundingPitch(&port, note) - before, c.semitones);
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTransposeTest, ::testing::ValuesIn(kTransposeCases));

TEST_F(KeySignatureInsertionTest, TonicsAndDistances) {
    // Tonics are letters counted from C as 0. Each further sharp moves the tonic four letters up,
    // modulo 7: C 0, G 4, D 1, A 5 and so on up to C sharp, which is 0 again. The flat keys move
    // four letters down: F 3, B flat 6, E flat 2.
    const int32_t minorTonics[] = {0, 4, 1, 5, 2, 6, 3, 0};
    for (int32_t key = 0; key <= 7; ++key)
        EXPECT_EQ(KeyTonicStep(key), minorTonics[key]) << key;
    const int32_t flatTonics[] = {3, 6, 2, 5, 1, 4, 0};
    for (int32_t key = -1; key >= -7; --key)
        EXPECT_EQ(KeyTonicStep(key), flatTonics[-key - 1]) << key;
    // A key outside the range gives 0 instead of carrying on round the circle, which would give 12
    // * 4 mod 7 = 6.
    EXPECT_EQ(KeyTonicStep(12), 0);
    // KeyTonicLetter numbers the letters differently from KeyTonicStep: B is 1 here and 6 there.
    EXPECT_EQ(KeyTonicLetter(-2, KeyTransposition::kMajor), 1); // B flat
    int32_t up = 0, down = 0;
    // Both distances are counted in staff steps and add up to 7.
    TonicDistances(0, 1, up, down);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 6);
    // For equal tonics the upward distance is a full octave and the downward one 0. This is why C
    // to C sharp moves a note seven steps when going up and leaves it on its step when going down.
    TonicDistances(3, 3, up, down);
    EXPECT_EQ(up, 7);
    EXPECT_EQ(down, 0);
}

TEST_F(KeySignatureInsertionTest, TranspositionBreaksTheTiesIntoTheRangeAndOutOfIt) {
    // A tie is one TieValue linked to two MarkValues, one hanging on each note. Counting a note's
    // marks therefore counts its tie ends.
    auto tie = [&](Note* first, Note* last) {
        auto* a = new MarkValue(StemNoteRel::GetStem(first)->GetMeasure());
        auto* b = new MarkValue(StemNoteRel::GetStem(last)->GetMeasure());
        GenericNoteAttributeRel::Link(first, a);
        GenericNoteAttributeRel::Link(last, b);
        auto* t = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
        TieValueMarkValueRel::Link(t, a);
        TieValueMarkValueRel::Link(t, b);
    };
    Note *before = nullptr, *first = nullptr, *second = nullptr, *after = nullptr;
    InStep([&] {
        before = Chord(0, 800, {3})->FirstStem()->FirstNote();
        first = Chord(1, 200, {3})->FirstStem()->FirstNote();
        second = Chord(1, 800, {3})->FirstStem()->FirstNote();
        after = Chord(2, 200, {3})->FirstStem()->FirstNote();
        tie(before, first);
        tie(first, second);
        tie(second, after);
    });
    auto ties = [](Note* note) {
        int count = 0;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            count += dynamic_cast<MarkValue*>(attribute) != nullptr;
        return count;
    };
    ExpectUndoneByteForByte([&] {
        // Only index 1 is transposed, so the ties from before to first and from second to after
        // would join notes of different pitch. Each loses its marks at both ends: first and second
        // drop from two marks to one, the outer notes from one to none. The Undo has to bring the
        // removed ties back too.
        Insert(2, 2, 2, 1);
        EXPECT_EQ(ties(before), 0);
        EXPECT_EQ(ties(first), 1); // the tie inside the range stays
        EXPECT_EQ(ties(second), 1);
        EXPECT_EQ(ties(after), 0);
    });
}

} // namespace

namespace {

// Where both keys use the same kind of accidental, each one kept gives a "-", each one lost a "b",
// and then the new accidentals follow: DDD to D is "-bbD". Where the kinds differ, all the old
// ones are cancelled. The leading mark is "$" after sharps and "%" after flats or none.
TEST(KeyTransitionNames, NaturalsForWhatThePreviousKeyLoses) {
    const struct {
        const char* previous;
        const char* next;
        const char* transition;
    } cases[] = {
        {"cs1%", "cs1%DD", "%DD"},
        {"cs1%DDD", "cs1%D", "$-bbD"},
        {"cs1%DD", "cs1%", "$bb"},
        {"cs1%BB", "cs1%DD", "%bbDD"},
        {"cs1%", "cs1%", "%"},
        {"cs1%DD", "cs1%DDD", "$--DDD"},
        {"cs1%B", "cs1%BBB", "%-BBB"},
        {"cs1%BBB", "cs1%B", "%-bbB"},
        {"cs1%DD", "cs1%BB", "$bbBB"},
        {"cs2$-bbD", "cs2%", "$b"}, // only the letters after the kept and cancelled ones count
        {"cs1DDD", "cs1%B", "%B"},  // a damaged name without its marker counts as no accidentals
        {"", "cs1%D", "%D"},
        {"cs1%DDDDDDDDDDDD", "cs1%", "$bbbbbbb"}, // no more than seven accidentals
        {"cs1%x", "cs1%D", "%D"},
    };
    for (const auto& c : cases) {
        // Starting from a non-empty string shows that the function replaces the caller's text and
        // does not append to it.
        std::string name = "left over";
        BuildKeyTransitionName(name, c.previous, c.next);
        EXPECT_EQ(name, c.transition) << c.previous << " " << c.next;
    }
}

} // namespace

TEST_F(KeySignatureInsertionTest, SelectedStavesWithoutAMarkedAreaChangeNothing) {
    const std::vector<uint8_t> before = SaveBytes();
    InStep([&] {
        InsertKeySignature(&port, sheet.get(), Doc(), 1, 4, 3, 0, KeyInsertion::kUp,
                           KeyInsertion::kMajorChoice, KeyInsertion::kSelectedStaves);
    });
    EXPECT_TRUE(SaveBytes() == before);
    // The same option decides the staves here: 0 takes them all, while kSelectedStaves with
    // nothing marked gives an empty selection, which is why the command above had nothing to
    // change.
    Selection all = KeySignatureStaves(Doc(), 0);
    EXPECT_TRUE(SelectionHasDocStaff(all, score->DocStaffAt(kKeySignatureInsertionTestBass)));
    Selection none = KeySignatureStaves(Doc(), KeyInsertion::kSelectedStaves);
    EXPECT_FALSE(SelectionHasDocStaff(none, score->DocStaffAt(kKeySignatureInsertionTestBass)));
    EXPECT_TRUE(IsFirstMeasureOfSystem(At(2)));
    EXPECT_FALSE(IsFirstMeasureOfSystem(At(3)));
    EXPECT_EQ(FindSystemStaffOfDocStaff(Doc(), At(3), score->DocStaffAt(kKeySignatureInsertionTestBass)),
              score->StaffAt(1, kKeySignatureInsertionTestBass));
}

TEST_F(KeySignatureInsertionTest, KeyAlterationsOfANotesLetterAndTheEarlierSignOnItsStep) {
    StartIn(2); // D major: F and C sharp
    Note *f = nullptr, *b = nullptr, *c = nullptr, *fAgain = nullptr;
    InStep([&] {
        f = Chord(0, 200, {2})->FirstStem()->FirstNote();
        b = Chord(0, 400, {5})->FirstStem()->FirstNote();
        c = Chord(0, 600, {6})->FirstStem()->FirstNote();
        fAgain = Chord(0, 800, {2})->FirstStem()->FirstNote();
    });
    // The result is in semitones and depends on the note's letter, not on its own code: 1 for F
    // and C in D major, 0 for B, and -1 for B under one flat.
    EXPECT_EQ(KeyAlterationInForce(&port, f), 1);
    EXPECT_EQ(KeyAlterationInForce(&port, b), 0);
    EXPECT_EQ(KeyAlterationInForce(&port, c), 1);
    EXPECT_EQ(KeyAlterationForKey(&port, b, -1), -1);
    EXPECT_EQ(KeyAlterationForKey(&port, b, 40), 0);             // a key from a damaged file alters nothing
    EXPECT_EQ(TranspositionAlterationShift(&port, b, 2, 0), -1); // from F in D major to B in C major
    EXPECT_EQ(EarlierAccidentalAlteration(f), 0);
    EXPECT_EQ(EarlierAccidentalAlteration(fAgain), 0); // the earlier F shows no sign
    InStep([&] {
        // Code 0 makes this F sound natural where the key asks for F sharp, so deriving the signs
        // again has to give it a visible one.
        f->SetAccidentalCode(0);
        RederiveAccidentals(&port, sheet.get(), At(0), At(0),
                            score->DocStaffAt(kKeySignatureInsertionTestViolin));
    });
    ASSERT_NE(FindNoteAccidental(f), nullptr); // a natural against the key
    // 0 has two meanings: no earlier sign on this step, as above, or an earlier natural, as here.
    EXPECT_EQ(EarlierAccidentalAlteration(fAgain), 0);
    // The sign made in the previous step still stands, so changing the code is enough. The value
    // found is the accidental code 3 itself, not the two semitones that a double sharp raises the
    // note.
    InStep([&] { f->SetAccidentalCode(3); });
    EXPECT_EQ(EarlierAccidentalAlteration(fAgain), 3);
}
