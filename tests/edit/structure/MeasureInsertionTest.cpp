// Empty measures inserted into a score of several pages: every system keeps
// its count, the surplus flows into new systems and pages, and the ties that
// would cross the new measures go with their events split in order.
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureScore.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

class MeasureInsertionTest : public MeasureScore {
protected:
    template <class Kind> static int CountOf(MeasureStaff* cell) {
        int n = 0;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            n += dynamic_cast<Kind*>(symbol) != nullptr;
        return n;
    }
    // Moves the note's chord into voice 2 of its measure staff (made on first use).
    static Note* InVoiceTwo(Note* note) {
        constexpr uint16_t kSecondVoice = 2;
        VoiceSymbol* chord = AsVoiceSymbol(ChordNoteRel::GetChord(note));
        MeasureStaff* cell = MeasureStaffVoiceRel::GetMeasureStaff(VoiceVoiceSymbolRel::par(chord));
        Voice* second = nullptr;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            if (voice->GetNumber() == kSecondVoice) second = voice;
        if (!second) second = MeasureStaffVoiceRel::NewVoice(cell, kSecondVoice);
        VoiceVoiceSymbolRel::Unlink(chord);
        VoiceVoiceSymbolRel::Link(second, chord);
        return note;
    }
};

TEST_F(MeasureInsertionTest, MeasuresAfterTheLastOverflowIntoNewSystemsAndAPage) {
    const std::vector<uint8_t> before = SaveBytes();
    InStep([&] { InsertMeasures(&port, sheet.get(), Doc(), 4, kMeasures); });
    ExpectConsistent();
    // The last system keeps its three; the four new measures make a full
    // system and one of a single measure, both laid out for three, on a new
    // page with the last page's count.
    EXPECT_EQ(Layout(), (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 1}));
    ASSERT_EQ(Pages().size(), 4u);
    EXPECT_EQ(Pages().back()->GetSystemCount(), kSystemsPerPage);
    EXPECT_EQ(Pages().back()->GetLeftMargin(), Pages().front()->GetLeftMargin());
    EXPECT_EQ(LastMeasureNumber(Doc()), kMeasures + 4);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MeasureInsertionTest, MeasuresInTheMiddlePushTheFollowingOnesDown) {
    Measure* fifth = Built(4);
    Measure* sixth = Built(5);
    const std::vector<uint8_t> before = SaveBytes();
    InStep([&] { InsertMeasures(&port, sheet.get(), Doc(), 2, 5); });
    ExpectConsistent();
    const std::vector<Measure*> measures = Measures();
    ASSERT_EQ(measures.size(), static_cast<size_t>(kMeasures + 2));
    EXPECT_EQ(measures[4], fifth);
    EXPECT_EQ(measures[7], sixth);
    EXPECT_EQ(sixth->GetNumber(), 8);
    EXPECT_EQ(Layout(), (std::vector<int>{3, 3, 3, 3, 3, 3, 2}));
    EXPECT_EQ(Pages().size(), 4u);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MeasureInsertionTest, BeforeASystemStartTheStartSymbolsMoveToTheFirstNewMeasure) {
    Measure* start = Built(3); // the first measure of the second system
    InStep([&] {
        score->Clef(&port, start, 0, ClafKinds::kTreble);
        score->Key(&port, start, 0, ClafKinds::kTreble, 2);
        score->Time(&port, start, 0, 3, 4);
    });
    const std::vector<uint8_t> before = SaveBytes();
    InStep([&] { InsertMeasuresBefore(&port, sheet.get(), Doc(), 1, 4); });
    ExpectConsistent();
    Measure* added = Measures()[3];
    ASSERT_NE(added, start);
    MeasureStaff* addedCell = score->MeasureStaffAt(added, 0);
    MeasureStaff* oldCell = score->MeasureStaffAt(start, 0);
    EXPECT_EQ(CountOf<StaticClaf>(addedCell), 1);
    EXPECT_EQ(CountOf<ClafSignature>(addedCell), 1);
    EXPECT_EQ(CountOf<TimeSignature>(addedCell), 1);
    EXPECT_EQ(CountOf<StaffMeasureSymbol>(oldCell), 0);
    EXPECT_EQ(added->GetBeats(), 3);
    EXPECT_EQ(added->GetBeatUnit(), 4);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(MeasureInsertionTest, BeforeAMeasureInsideASystemTheMeterIsThatOfTheMeasureBefore) {
    InStep([&] {
        Built(3)->SetBeats(6);
        Built(3)->SetBeatUnit(8);
    });
    InStep([&] { InsertMeasuresBefore(&port, sheet.get(), Doc(), 1, 5); });
    ExpectConsistent();
    Measure* added = Measures()[4];
    EXPECT_EQ(added->GetBeats(), 6);
    EXPECT_EQ(added->GetBeatUnit(), 8);
}

TEST_F(MeasureInsertionTest, ATieIntoTheFollowingMeasureGoesWithItsEventsSplitInOrder) {
    Note* end = nullptr;
    Note* start = nullptr;
    Note* later = nullptr;
    Note* otherStaffStart = nullptr;
    Note* otherStaffEnd = nullptr;
    Note* otherVoiceStart = nullptr;
    Note* otherVoiceEnd = nullptr;
    InStep([&] {
        start = NoteAt(Built(1), 800, 5);
        end = NoteAt(Built(2), 100, 5);
        later = NoteAt(Built(2), 600, 5);
        Tie(start, end);
        Tie(end, later);
        // A tie into the first chord of the piano's staff goes too.
        otherStaffStart = NoteAt(Built(1), 800, 3, 1);
        otherStaffEnd = NoteAt(Built(2), 100, 3, 1);
        Tie(otherStaffStart, otherStaffEnd);
        // And one into the first chord of the violin's second voice, which
        // starts later than the first voice's.
        otherVoiceStart = InVoiceTwo(NoteAt(Built(1), 850, 8));
        otherVoiceEnd = InVoiceTwo(NoteAt(Built(2), 300, 8));
        Tie(otherVoiceStart, otherVoiceEnd);
    });
    splits.clear();
    for (bool after : {true, false}) {
        const std::vector<uint8_t> before = SaveBytes();
        InStep([&] {
            if (after)
                InsertMeasures(&port, sheet.get(), Doc(), 1, 2);
            else
                InsertMeasuresBefore(&port, sheet.get(), Doc(), 1, 3);
        });
        ExpectConsistent();
        EXPECT_EQ(Ties(start), 0);
        EXPECT_EQ(Ties(end), 1); // the tie to a later chord of its measure stays
        EXPECT_EQ(Ties(otherStaffEnd), 0);
        EXPECT_EQ(Ties(otherVoiceStart), 0);
        EXPECT_EQ(Ties(otherVoiceEnd), 0);
        EXPECT_EQ(splits,
                  (std::vector<Split>{
                      {start, end}, {otherVoiceStart, otherVoiceEnd}, {otherStaffStart, otherStaffEnd}}));
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before);
        splits.clear();
    }
}

} // namespace
