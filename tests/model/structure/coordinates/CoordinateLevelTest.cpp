/*
 * Checks the coordinate classes whose single object fills two levels at once, a specific one such
 * as the chord symbol and a more general one such as the measure symbol. Each test builds
 * coordinates from an Objects set: Objects(true) gives a full path, Objects(false) an empty one,
 * and a second argument of 1 gives different fakes in every compared level. The tests then write
 * one level through a setter, copy, assign or convert, and read the other level back. Fakes serve
 * only for comparing addresses, so the one conversion that needs a real object gets one.
 */
#include "model/structure/coordinates/CoordinateFakes.h"

#include "model/notes/MovingClaf.h"
#include "model/structure/document/ScoreKinds.h"

using namespace crdtest;

// One object filling two levels, equality on the own level, and the clef
// coordinates made from one another.

TEST(CoordinateLevelTest, ChordSymbolIsTheMeasureSymbolOfItsLevel) {
    ChordSymbolCrd crd = Build<ChordSymbolCrd>(Objects(true));
    EXPECT_EQ(static_cast<MeasureSymbol*>(crd), Fake<MeasureSymbol>(kChordSymbol));

    // The setter moves both levels together; a null chord symbol must clear the measure symbol as
    // well, not leave the old one behind.
    crd.SetChordSymbol(Fake<ChordSymbol>(kChordSymbol, 1));
    EXPECT_EQ(static_cast<MeasureSymbol*>(crd), Fake<MeasureSymbol>(kChordSymbol, 1));
    crd.SetChordSymbol(nullptr);
    EXPECT_EQ(static_cast<MeasureSymbol*>(crd), nullptr);
}

TEST(CoordinateLevelTest, ChordSymbolCopyCarriesTheMeasureSymbolOnlyWithAChordSymbol) {
    ChordSymbolCrd crd = Build<ChordSymbolCrd>(Objects(true));
    // Written after the build, this makes the two levels differ, so the copy shows whether it took
    // the source's measure symbol or derived one from the chord symbol.
    crd.SetMeasureSymbol(Fake<MeasureSymbol>(kMeasureSymbol));
    EXPECT_EQ(static_cast<MeasureSymbol*>(ChordSymbolCrd(crd)), Fake<MeasureSymbol>(kMeasureSymbol));

    // Clearing the chord symbol also clears the measure symbol, so that one is set again
    // afterwards. Without the second call the source would be null already and the null in the
    // copy would prove nothing.
    crd.SetChordSymbol(nullptr);
    crd.SetMeasureSymbol(Fake<MeasureSymbol>(kMeasureSymbol));
    EXPECT_EQ(static_cast<MeasureSymbol*>(ChordSymbolCrd(crd)), nullptr);
}

TEST(CoordinateLevelTest, ChordAndRestAreTheVoiceSymbolOfTheirLevel) {
    ChordCrd chord = Build<ChordCrd>(Objects(true));
    EXPECT_EQ(static_cast<VoiceSymbol*>(static_cast<VoiceSymbolCrd&>(chord)), Fake<VoiceSymbol>(kChord));
    chord.SetChords(Fake<Chords>(kChord, 1));
    EXPECT_EQ(chord.GetVoiceSymbol(), Fake<VoiceSymbol>(kChord, 1));

    PauseCrd rest = Build<PauseCrd>(Objects(true));
    // The setter hands back the pointer it was given, and the general level follows it.
    EXPECT_EQ(rest.SetPause(Fake<Pause>(kPause, 1)), Fake<Pause>(kPause, 1));
    EXPECT_EQ(rest.GetVoiceSymbol(), Fake<VoiceSymbol>(kPause, 1));
    EXPECT_EQ(rest.GetPause(), Fake<Pause>(kPause, 1));
}

TEST(CoordinateLevelTest, MarkSettersWriteTheAttributeLevelToo) {
    MarkIrregCrd tuplet = Build<MarkIrregCrd>(Objects(true));
    tuplet.SetMarkIrreg(Fake<MarkIrreg>(kMarkIrreg, 1));
    EXPECT_EQ(static_cast<VoiceSymbolAttribute*>(tuplet), Fake<VoiceSymbolAttribute>(kMarkIrreg, 1));

    MarkValueCrd tie = Build<MarkValueCrd>(Objects(true));
    tie.SetMarkValue(Fake<MarkValue>(kMarkValue, 1));
    EXPECT_EQ(tie.GetNoteAttribute(), Fake<NoteAttribute>(kMarkValue, 1));
}

// The tie and the tuplet stand beside the path: empty when built, kept by
// copies and assignments.
TEST(CoordinateLevelTest, TieAndTupletHoldersTravelWithTheirMarks) {
    MarkValueCrd tie = Build<MarkValueCrd>(Objects(true));
    EXPECT_EQ(static_cast<TieValue*>(tie), nullptr);
    static_cast<TieValueCrd&>(tie).SetTieValue(Fake<TieValue>(kTieValue));
    const MarkValueCrd tieCopy(tie);
    EXPECT_EQ(static_cast<TieValue*>(tieCopy), Fake<TieValue>(kTieValue));
    EXPECT_EQ(static_cast<MarkValue*>(tieCopy), Fake<MarkValue>(kMarkValue));
    // Built from a path, the two levels hold separate objects, and the copy keeps them apart; only
    // SetMarkValue makes the attribute level follow the mark.
    EXPECT_EQ(static_cast<NoteAttribute*>(tieCopy), Fake<NoteAttribute>(kNoteAttribute));

    MarkIrregCrd tuplet = Build<MarkIrregCrd>(Objects(true));
    EXPECT_EQ(static_cast<Irregular*>(tuplet), nullptr);
    static_cast<IrregularCrd&>(tuplet) = IrregularCrd(Fake<Irregular>(kIrregular));
    // The target starts empty, so the tuplet found in it can only have come through the
    // assignment.
    MarkIrregCrd assigned = Build<MarkIrregCrd>(Objects(false));
    assigned = tuplet;
    EXPECT_EQ(assigned.GetIrregular(), Fake<Irregular>(kIrregular));
    EXPECT_EQ(MarkIrregCrd(tuplet).GetIrregular(), Fake<Irregular>(kIrregular));
}

TEST(CoordinateLevelTest, NoteAttributeAssignmentCopiesVoiceSymbolWithChord) {
    NoteAttributeCrd target = Build<NoteAttributeCrd>(Objects(false));
    target = Build<NoteAttributeCrd>(Objects(true, 1));
    EXPECT_EQ(static_cast<Chords*>(target), Fake<Chords>(kChord, 1));
    EXPECT_EQ(target.GetVoiceSymbol(), Fake<VoiceSymbol>(kChord, 1));
}

// Equality compares the class's own level only.
TEST(CoordinateLevelTest, EqualityComparesTheOwnLevelOnly) {
    Objects same(true);
    Objects otherUpper(true, 1);
    // Starting from the other set, the compared levels are put back to those of the first, which
    // leaves the remaining levels different.
    otherUpper.measure = same.measure;
    otherUpper.measureStaff = same.measureStaff;
    otherUpper.docStaff = same.docStaff;
    otherUpper.page = same.page;
    const Objects other(true, 1);

    EXPECT_TRUE(Build<PageCrd>(same) == Build<PageCrd>(otherUpper));
    EXPECT_FALSE(Build<PageCrd>(same) == Build<PageCrd>(other));
    EXPECT_TRUE(Build<DocStaffCrd>(same) == Build<DocStaffCrd>(otherUpper));
    EXPECT_FALSE(Build<DocStaffCrd>(same) == Build<DocStaffCrd>(other));
    // The page may differ only from here on: the page comparison above needed it equal, while the
    // measure comparisons must ignore it.
    otherUpper.page = other.page;
    EXPECT_TRUE(Build<MeasureCrd>(same) == Build<MeasureCrd>(otherUpper));
    EXPECT_FALSE(Build<MeasureCrd>(same) == Build<MeasureCrd>(other));
    EXPECT_TRUE(Build<MeasureStaffCrd>(same) == Build<MeasureStaffCrd>(otherUpper));
    EXPECT_FALSE(Build<MeasureStaffCrd>(same) == Build<MeasureStaffCrd>(other));
}

TEST(CoordinateLevelTest, ClefCoordinatesConvertKeepingClefAndPath) {
    // The measure staff part is common to the clef coordinates, so its path is the yardstick for
    // every conversion below.
    const Path path = Read(static_cast<const MeasureStaffCrd&>(Build<StaticClafCrd>(Objects(true))));

    const ClafCrd fromStatic(Build<StaticClafCrd>(Objects(true)));
    EXPECT_EQ(fromStatic.GetClaf(), Fake<Claf>(kStaticClaf));
    EXPECT_TRUE(SamePath(Read(static_cast<const MeasureStaffCrd&>(fromStatic)), path));

    // This form of initialization compiles only while the conversion is implicit.
    const ClafCrd fromMoving = Build<MovingClafCrd>(Objects(true));
    EXPECT_EQ(fromMoving.GetClaf(), Fake<Claf>(kMovingClaf));
    EXPECT_TRUE(SamePath(Read(static_cast<const MeasureStaffCrd&>(fromMoving)), path));

    // Taking a clef as an in-measure clef is a downcast: it needs a real one.
    MovingClaf clefChange{};
    ClafCrd clef = Build<ClafCrd>(Objects(true));
    // Replaces the fake clef from the build before the conversion below casts it down.
    clef.SetClaf(AsClaf(&clefChange));
    const MovingClafCrd moving(clef);
    EXPECT_EQ(moving.GetMovingClaf(), &clefChange);
    EXPECT_TRUE(SamePath(Read(static_cast<const MeasureStaffCrd&>(moving)), path));
}
