// The records of notes, grace notes, chords, grace chords, chord symbols,
// stems and flags: registration, restore and byte-order swap; values and
// durations; a score of chords saved and reloaded byte for byte; and the undo
// of every setter.
#include "ChordFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Flag.h"
#include "model/notes/Grace.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The stem's slope, set only by a loaded file.
constexpr size_t kStemSlopeOffset = 24;

// Adds nothing to the fixture; it gives these tests their own suite name and serves as the base of
// ChordDurationTest further down.
class NoteRecordsTest : public ChordFixture {};

TEST_F(NoteRecordsTest, ClassesAreRegisteredWithTheirRecordsPointersAndSwaps) {
    // The word at 38 is not aligned to four bytes: it fills 38 to 41, the 16-bit field follows at
    // 42, and the next word starts at 44. Swapping by aligned words would scramble all three.
    const std::vector<FieldSwap> noteSwaps = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                              Word32(24), Word32(32), Word32(38), Word16(42), Word32(44)};
    const std::vector<FieldSwap> chordSwaps = {Word32(4),  Word32(8),  Word32(12),
                                               Word32(20), Word32(24), Word32(28)};
    // The grace chord's record begins like the chord's, so it takes the same swaps and adds its
    // two 16-bit fields at 34 and 36.
    std::vector<FieldSwap> graceChordSwaps = chordSwaps;
    graceChordSwaps.push_back(Word16(34));
    graceChordSwaps.push_back(Word16(36));
    // The size comes before the class number in these rows. Pointer offsets are listed in
    // registration order, which is why the stem's begin at 10 and end with 4. Its words at 24, 28
    // and 32 are swapped but are not pointers.
    const RecordCase cases[] = {
        {Note::Record, "Note", 50, 21, {4, 8, 12, 16, 20, 24, 32}, noteSwaps, {0}},
        {Grace::Record, "Grace", 50, 29, {4, 8, 12, 16, 20, 24, 32}, noteSwaps, {0}},
        {Chords::Record, "Chord", 32, 20, {4, 8, 12, 20, 24, 28}, chordSwaps, {0}},
        {GraceChord::Record, "GraceChord", 40, 4, {4, 8, 12, 20, 24, 28}, graceChordSwaps, {0}},
        {ChordSymbol::Record,
         "ChordSymbol",
         30,
         19,
         {4, 8, 16, 20},
         {Word32(4), Word32(8), Word32(16), Word32(20)},
         {0, 12}},
        {Stem::Record,
         "Stem",
         44,
         22,
         {10, 14, 18, 4},
         {Word32(4), Word32(10), Word32(14), Word32(18), Word32(24), Word32(28), Word32(32)},
         {0}},
        {Flag::Record, "Flag", 24, 25, {4, 8, 16}, {Word32(4), Word32(8), Word32(16), Word32(20)}, {0}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

TEST_F(NoteRecordsTest, ValueCodesGiveTheirHeadsFlagsAndDurations) {
    struct ValueCase {
        uint8_t code;
        // Null marks a code that is not a valid value; the loop derives the expected answer of
        // IsValid from it.
        const char* head;
        // Null for the values that carry no flag, from the whole down to the quarter.
        const char* flag;
        double duration;     // no dots, no tuplet
        double dotted;       // one dot
        // The second dot adds half of what the first one added: a quarter lasts 250 + 125 + 62.5 =
        // 437.5.
        double doubleDotted; // two dots
    };
    const ValueCase cases[] = {
        {11, "DoppioIntero", nullptr, 1000.0, 1500.0, 1750.0}, // as long as a whole
        {1, "Intero", nullptr, 1000.0, 1500.0, 1750.0},
        {2, "Meta", nullptr, 500.0, 750.0, 875.0},
        {4, "Quarto", nullptr, 250.0, 375.0, 437.5},
        {8, "Quarto", "8\xA1", 125.0, 187.5, 218.75},
        {16, "Quarto", "16\xA1", 62.5, 93.75, 109.375},
        {32, "Quarto", "32\xA1", 31.25, 46.875, 54.6875},
        {64, "Quarto", "64\xA1", 15.625, 23.4375, 27.34375},
        {128, "Quarto", "128\xA1", 7.8125, 11.71875, 13.671875},
        {3, nullptr, nullptr, 0.0, 0.0, 0.0}, // unknown codes last nothing
        {0, nullptr, nullptr, 0.0, 0.0, 0.0},
    };
    for (const ValueCase& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(NoteValue::IsValid(c.code), c.head != nullptr);
        EXPECT_STREQ(NoteValue::HeadWord(c.code), c.head);
        EXPECT_STREQ(NoteValue::FlagWord(c.code), c.flag);
        EXPECT_DOUBLE_EQ(NoteValue::Duration(c.code, 0, 1000.0), c.duration);
        EXPECT_DOUBLE_EQ(NoteValue::Duration(c.code, 1, 1000.0), c.dotted);
        EXPECT_DOUBLE_EQ(NoteValue::Duration(c.code, 2, 1000.0), c.doubleDotted);
    }
    // A quarter in a 3:2 tuplet, and in two nested ones.
    EXPECT_NEAR(NoteValue::Duration(4, 0, 1000.0 * 2 / 3), 166.67, 0.01);
    // Nested ratios multiply: 1000 * 4 / 9 is 444.44, and a quarter of that is 111.11.
    EXPECT_NEAR(NoteValue::Duration(4, 0, 1000.0 * 2 / 3 * 2 / 3), 111.11, 0.01);
}

TEST_F(NoteRecordsTest, AChordAnswersForItsValueDurationAndStem) {
    ChordSpec spec;
    spec.value = 2;
    spec.x = 300;
    ChordSymbol* chordSymbol = Chord(spec);
    TypedCursor<RelationWalk<ChordSymbolChordRel>> chords(chordSymbol);
    Chords* chord = chords.Next();
    EXPECT_EQ(chord->GetValueCode(), 2);
    EXPECT_DOUBLE_EQ(chord->GetDuration(), 500.0);
    EXPECT_EQ(chord->GetDotCount(), 0);
    // Without a tuplet the factor is 1000, the length of a whole note. It is the same figure that
    // is passed to NoteValue::Duration above.
    EXPECT_DOUBLE_EQ(chord->GetTupletFactor(), 1000.0);
    EXPECT_FALSE(chord->IsEmpty());
    EXPECT_EQ(chordSymbol->GetX(), 300);
    const Stem::Placement placement = chord->GetStemPlacement(&port);
    EXPECT_EQ(placement.x, chordSymbol->FirstStem()->GetLineX(&port));
    EXPECT_GT(placement.x, 300); // an up stem stands at the head's right
    EXPECT_EQ(placement.length, Stem::kNormalLength);
    // A chord symbol gives no copy through this call, so a caller must be ready for null.
    EXPECT_EQ(chordSymbol->CloneToDocument(score->GetDocument()), nullptr);
}

TEST_F(NoteRecordsTest, ClonesKeepTheirValuesAndTakeTheGlyphInTheTarget) {
    FontSymbol* head = AcquireFontSymbol(&port, score->GetDocument(), "Quarto");
    // The arguments are the head, the side, the step, a zero, the accidental code and the hidden
    // mark, as the comparison below reads them back.
    auto* note = new Note(head, 1, 7, 0, 3, 1);
    note->SetSize(80);
    // Set to something other than zero on purpose: the copy is expected to start again at 0
    // instead of inheriting it.
    note->SetAuxLong(99);
    Note* copy = note->CloneToDocument(&port, score->GetDocument());
    EXPECT_EQ(copy->GetHead(), head);
    // The original and its copy hold the same head symbol, one reference each.
    EXPECT_EQ(head->GetRefCount(), 2);
    EXPECT_EQ(std::vector<int>({copy->GetSide(), copy->GetStep(), copy->GetAccidentalCode(), copy->IsHidden(),
                                copy->GetSize(), copy->GetAuxLong()}),
              std::vector<int>({1, 7, 3, 1, 80, 0})); // a cue-size head stays cue-size
    auto* grace = new Grace(head, 0, 4, 0, 2);
    grace->SetHidden(1);
    grace->SetSize(70);
    Note* graceCopy = grace->CloneToDocument(&port, score->GetDocument());
    // The clone is returned as a plain Note pointer, so the cast is what shows that its real class
    // was kept.
    EXPECT_NE(dynamic_cast<Grace*>(graceCopy), nullptr);
    EXPECT_FALSE(graceCopy->IsHidden()); // a grace note's copy drops the hidden mark
    EXPECT_EQ(graceCopy->GetStep(), 4);
    EXPECT_EQ(graceCopy->GetSize(), 70);

    auto* stem = new Stem(250, 400, Stem::kDownHidden, 7);
    // A new stem has no slope yet, and its copy must keep that unset mark rather than turn it into
    // a real slope.
    EXPECT_EQ(stem->Clone(stem)->GetSlope(), Stem::kSlopeUnset);
    const int32_t slope = -3;
    // The value is written straight into the record at byte 24, one of the words swapped in the
    // stem's record case above. If the record's layout changes, the offset constant has to change
    // with it.
    std::memcpy(reinterpret_cast<char*>(stem) + kStemSlopeOffset, &slope, sizeof slope); // as loaded
    Stem* stemCopy = stem->Clone(stem);
    EXPECT_EQ(stemCopy->GetPlacement().x, 250);
    EXPECT_EQ(stemCopy->GetLength(), 400);
    EXPECT_EQ(stemCopy->GetDirection(), Stem::kDownHidden);
    EXPECT_EQ(stemCopy->GetOwnerValue(), 7);
    EXPECT_EQ(stemCopy->GetSlope(), slope); // paste and extraction keep the heads' places

    auto* graceChord = new GraceChord(1);
    graceChord->SetMainNotePercent(60);
    Chords* chordCopy = graceChord->Clone();
    ASSERT_NE(dynamic_cast<GraceChord*>(chordCopy), nullptr);
    EXPECT_EQ(static_cast<GraceChord*>(chordCopy)->GetSlash(), 1);
    // The copy keeps the slash but not the percentage: 60 on the original reads 0 on the clone.
    EXPECT_EQ(static_cast<GraceChord*>(chordCopy)->GetMainNotePercent(), 0);
}

TEST_F(NoteRecordsTest, AScoreOfChordsIsSavedAndReloadedByteForByte) {
    for (uint8_t value : {11, 1, 2, 4, 8, 16, 32, 64, 128}) {
        ChordSpec spec;
        spec.value = value;
        // Steps 3 and 4 are neighbours and 9 lies well apart, so the saved chords hold both a
        // close interval and a wide one.
        spec.steps = {3, 4, 9};
        spec.direction = value % 3 ? Stem::kUp : Stem::kDown;
        // Each value gets its own position, from 7 for code 1 to 896 for code 128, so no two
        // chords share a place.
        spec.x = value * 7;
        Chord(spec, value % kMeasures);
    }
    ChordSpec grace;
    // Grace chords have a longer record of their own, so one of them joins the file.
    grace.grace = true;
    grace.slash = true;
    grace.value = 8;
    Chord(grace, 1);
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

// One setter of a stored field and the value it shows.
struct SetterCase {
    const char* name;
    std::function<void()> set;
    // Reads the field back as an int, whatever its type, so that one loop can compare every case
    // before, after and once undone.
    std::function<int()> value;
};

TEST_F(NoteRecordsTest, EverySetterIsUndone) {
    ChordSpec spec;
    // An eighth is needed because its stem carries a flag, which the flag setter case works on; a
    // quarter would have none.
    spec.value = 8;
    ChordSymbol* chordSymbol = Chord(spec);
    Stem* stem = chordSymbol->FirstStem();
    Note* note = stem->FirstNote();
    // This grace chord is not linked into the score, so its cases show that undo works on the
    // object itself.
    auto* grace = new GraceChord(0);
    TypedCursor<RelationWalk<BeamSymbolAttributeRel>> attributes(stem);
    auto* flag = dynamic_cast<Flag*>(attributes.Next());
    FontSymbol* cross = AcquireFontSymbol(&port, score->GetDocument(), "Croce");
    // Some readers pack two results into one number: SetPlacement(10, 20) reads as 10 * 1000 + 20
    // = 10020. The direction case also reads the note's side, so undoing it must bring back both.
    // SetHidden gets 0x101, whose low byte is 1.
    const std::vector<SetterCase> cases = {
        {"Note::SetStep", [&] { note->SetStep(9); }, [&] { return note->GetStep(); }},
        {"Note::SetSide", [&] { note->SetSide(2); }, [&] { return note->GetSide(); }},
        {"Note::SetSize", [&] { note->SetSize(70); }, [&] { return note->GetSize(); }},
        {"Note::SetHidden", [&] { note->SetHidden(0x100 | 1); }, [&] { return int(note->IsHidden()); }},
        {"Note::SetAccidentalCode", [&] { note->SetAccidentalCode(5); },
         [&] { return note->GetAccidentalCode(); }},
        {"Note::SetAuxLong", [&] { note->SetAuxLong(77); }, [&] { return note->GetAuxLong(); }},
        {"Note::SetHead", [&] { note->SetHead(cross); }, [&] { return int(note->GetHead() == cross); }},
        {"Stem::SetPlacement", [&] { stem->SetPlacement(10, 20); },
         [&] { return stem->GetPlacement().x * 1000 + stem->GetPlacement().length; }},
        {"Stem::SetLength", [&] { stem->SetLength(420); }, [&] { return stem->GetLength(); }},
        {"Stem::SetDirection", [&] { stem->SetDirection(Stem::kDownHidden, &port); },
         [&] { return stem->GetDirection() * 10 + note->GetSide(); }},
        {"ChordSymbol::SetValueCode", [&] { chordSymbol->SetValueCode(16); },
         [&] { return chordSymbol->GetValue(); }},
        {"Flag::SetGlyph", [&] { flag->SetGlyph(cross); }, [&] { return int(flag->GetGlyph() == cross); }},
        {"GraceChord::SetTiming", [&] { grace->SetTiming(1); }, [&] { return grace->GetTiming(); }},
        {"GraceChord::SetMainNotePercent", [&] { grace->SetMainNotePercent(40); },
         [&] { return grace->GetMainNotePercent(); }},
        {"GraceChord::SetGracePercent", [&] { grace->SetGracePercent(30); },
         [&] { return grace->GetGracePercent(); }},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.value();
        Manager().BeginEdit();
        c.set();
        Manager().EndEdit();
        // If the setter left the value as it was, the check after the undo would pass without
        // proving anything.
        EXPECT_NE(c.value(), before);
        Manager().Undo();
        // The undo also puts the field back for the next case, as the cases share the same chord,
        // stem and note.
        EXPECT_EQ(c.value(), before);
    }
}

} // namespace

namespace {

// Tests of durations that depend on what is attached to a chord. The dot reader is a static of
// Chords, so a reader set in one test would stay in force for the following ones if it were not
// put back.
class ChordDurationTest : public NoteRecordsTest {
protected:
    // The dot class's reader is put back after each test.
    void SetUp() override {
        NoteRecordsTest::SetUp();
        installed = Chords::GetDotCountReader();
    }
    void TearDown() override {
        // Done before the base class takes its fixture down, the reverse of the order in SetUp.
        Chords::SetDotCountReader(installed);
        NoteRecordsTest::TearDown();
    }
    Chords::DotCountReader installed = nullptr;
    // A default ChordSpec gives a quarter, 250 long when nothing scales it. The chord returned is
    // the first one linked to the chord symbol.
    Chords* QuarterChord() {
        ChordSymbol* chordSymbol = Chord(ChordSpec{});
        TypedCursor<RelationWalk<ChordSymbolChordRel>> chords(chordSymbol);
        return chords.Next();
    }
    // A tuplet of n notes in the time of m, marking the chord.
    void Tuplet(Chords* chord, int16_t n, int16_t m) {
        // Every call adds a new tuplet with its own mark, so calling this twice on one chord nests
        // the two.
        auto* tuplet = New<Irregular>();
        tuplet->_n = n;
        tuplet->_m = m;
        auto* mark = New<MarkIrreg>();
        VoiceSymbolAttributeRel::Link(chord, mark);
        // The mark joins the two ends: it is an attribute of the chord and belongs to the tuplet,
        // so the ratio is reached from the chord through it.
        MarkIrregIrregRel::Link(tuplet, mark);
    }
};

TEST_F(ChordDurationTest, TupletsScaleTheDurationAndARatioBelowOneCountsAsNone) {
    Chords* chord = QuarterChord();
    Tuplet(chord, 3, 2);
    // 1000 * 2 / 3 is 666.67, and the quarter shrinks from 250 to 166.67.
    EXPECT_NEAR(chord->GetTupletFactor(), 666.67, 0.01);
    EXPECT_NEAR(chord->GetDuration(), 166.67, 0.01);
    Tuplet(chord, 3, 2); // nested
    EXPECT_NEAR(chord->GetTupletFactor(), 444.44, 0.01);
    // Neither of these two ratios may change the factor: n = 0 would divide by zero, and m = -4
    // would make the duration negative.
    Tuplet(chord, 0, 2); // only a damaged file holds one
    Tuplet(chord, 5, -4);
    EXPECT_NEAR(chord->GetTupletFactor(), 444.44, 0.01);
}

TEST_F(ChordDurationTest, TheFirstDotGivesTheDotCount) {
    Chords* chord = QuarterChord();
    auto* tuplet = New<MarkIrreg>();
    // Linked before the dot, so the count can be found only if the search goes on past an
    // attribute that is not a dot.
    VoiceSymbolAttributeRel::Link(chord, tuplet);
    auto* dot = New<MarkIrreg>(); // stands for a dot: the reader says which attributes are dots
    VoiceSymbolAttributeRel::Link(chord, dot);
    EXPECT_EQ(chord->GetDotCount(), 0); // no attribute is a dot
    // The reader is a plain function pointer, so the lambda given to it cannot capture the local
    // dot; a static can be named without a capture.
    static VoiceSymbolAttribute* gDot = nullptr;
    gDot = dot;
    // A negative answer means that the attribute is not a dot; otherwise the answer is the number
    // of dots.
    Chords::SetDotCountReader([](VoiceSymbolAttribute* attribute) { return attribute == gDot ? 2 : -1; });
    EXPECT_EQ(chord->GetDotCount(), 2);
    // Two dots on a quarter: 250 + 125 + 62.5.
    EXPECT_DOUBLE_EQ(chord->GetDuration(), 437.5);
}

} // namespace
