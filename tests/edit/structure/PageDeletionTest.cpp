// Whole pages deleted from a score of four pages: the systems and music on
// them go with their glyph references, the later pages are numbered on, ties
// out of the pages leave no note sounding or silent, and the first measure
// after them keeps the meter and tempo in force; a range outside the score or
// covering every page changes nothing; Undo brings everything back.
#include "edit/structure/PageDeletion.h"
#include "PageScore.h"
#include "edit/structure/StaffRemoval.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "support/TempoMarks.h"

namespace {

constexpr uint8_t kPageDeletionTestBassClef = 2;

class PageDeletionTest : public PageScore {
protected:
    // Pages of 1, 2, 1 and 1 systems of two measures: measures 1-2 on page 1,
    // 3-6 on page 2, 7-8 on page 3, 9-10 on page 4.
    void SetUp() override {
        PageScore::SetUp();
        Build({1, 2, 1, 1}, 2);
        measures = DocumentMeasures(Doc());
    }
    Measure* M(int number) const { return measures.at(number - 1); }

    // A start clef on every staff and a note on the violin in every measure.
    void Music() {
        for (Measure* measure : measures) {
            for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                score->Clef(&port, measure, staff,
                            staff == 2 ? kPageDeletionTestBassClef : ClafKinds::kTreble);
            NoteIn(measure, 500, 5);
        }
    }
    void Meter(Measure* measure, int16_t beats, int16_t unit) {
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
            score->Time(&port, measure, staff, beats, unit);
    }
    static std::vector<std::string> SignatureNames(Measure* measure) {
        std::vector<std::string> names;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* signature = dynamic_cast<TimeSignature*>(symbol))
                    names.emplace_back(signature->GetGlyph()->GetName());
        return names;
    }
    Time* TempoMark(Measure* measure, int16_t tempo, int16_t beat) {
        return AddTempoMark(&port, Doc(), measure, tempo, beat);
    }
    static std::vector<Time*> TempoMarks(Measure* measure) { return TempoMarksOf(measure); }
    PageDeletion Delete(int16_t from, int16_t to) {
        PageDeletion result{};
        InStep([&] { result = DeletePages(&port, sheet.get(), Doc(), from, to); });
        return result;
    }

    std::vector<Measure*> measures;
};

TEST_F(PageDeletionTest, PagesGoWithTheirMusicAndTheLaterPagesAreNumberedOn) {
    Music();
    Show();
    const References before = Counts();
    const std::string treble(ClafKinds::GlyphName(ClafKinds::kTreble));
    const std::string bass(ClafKinds::GlyphName(kPageDeletionTestBassClef));
    const std::string head(
        static_cast<Note*>(Children<ChordSymbolStemRel>(
                               dynamic_cast<ChordSymbol*>(Children<MeasureMeasureSymbolRel>(M(1)).Next()))
                               .Next()
                               ->FirstNote())
            ->GetHead()
            ->GetName());
    Page* last = Pages().back();

    EXPECT_EQ(Delete(2, 3), PageDeletion::Deleted);
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{1, 1}));
    EXPECT_EQ(Pages().back(), last);
    RenumberMeasures(Doc());
    ExpectWholeDocument();
    // Six measures went: two treble clefs, a bass clef and a note head each.
    References expected = before;
    expected["glyph " + treble] -= 12;
    expected["glyph " + bass] -= 6;
    expected["glyph " + head] -= 6;
    EXPECT_EQ(Counts(), expected);

    // The shown page can go too.
    EXPECT_EQ(Delete(1, 1), PageDeletion::Deleted);
    EXPECT_EQ(PageNumbers(), (std::vector<int>{1}));
    RenumberMeasures(Doc());
    ExpectWholeDocument();
}

TEST_F(PageDeletionTest, ARangeOutsideTheScoreOrCoveringEveryPageChangesNothing) {
    Music();
    const struct {
        int16_t from, to;
        PageDeletion result;
    } cases[] = {
        {0, 1, PageDeletion::OutOfRange}, {3, 2, PageDeletion::OutOfRange}, {4, 5, PageDeletion::OutOfRange},
        {5, 5, PageDeletion::OutOfRange}, {1, 4, PageDeletion::AllPages},
    };
    const std::vector<uint8_t> before = SaveBytes();
    static int finished = 0;
    InstallPendingCutFinisher([](Document*) { ++finished; });
    for (const auto& c : cases) {
        finished = 0;
        EXPECT_EQ(Delete(c.from, c.to), c.result) << c.from << ".." << c.to;
        EXPECT_EQ(SaveBytes(), before) << c.from << ".." << c.to;
        // A pending cut is finished unless the command is refused.
        EXPECT_EQ(finished, c.result == PageDeletion::AllPages ? 0 : 1) << c.from << ".." << c.to;
    }
    InstallPendingCutFinisher(nullptr);
    EXPECT_STREQ(kCannotDeleteAllPages, "Impossible de supprimer toutes les pages!");
}

TEST_F(PageDeletionTest, TiesOutOfThePagesSplitTheirEventsFirstNoteFirst) {
    Note* before = NoteIn(M(2), 800, 5);
    Note* first = NoteIn(M(3), 200, 5);
    Note* last = NoteIn(M(6), 800, 7);
    Note* after = NoteIn(M(7), 200, 7);
    Tie(before, first);
    Tie(last, after);
    EXPECT_EQ(Delete(2, 2), PageDeletion::Deleted);
    EXPECT_EQ(calls, (std::vector<Call>{{"splitTiedNoteEvents", before, first},
                                        {"splitTiedNoteEvents", last, after}}));
    for (Note* kept : {before, after})
        EXPECT_EQ(Children<GenericNoteAttributeRel>(kept).Next(), nullptr);
    RenumberMeasures(Doc());
    ExpectWholeDocument();
}

TEST_F(PageDeletionTest, TheFirstMeasureAfterKeepsTheMeterInForce) {
    Meter(M(1), 4, 4);
    Meter(M(3), 3, 4);
    const std::vector<std::string> threeFour = SignatureNames(M(3));
    ASSERT_EQ(threeFour.size(), 3u);
    EXPECT_EQ(Delete(2, 2), PageDeletion::Deleted);
    EXPECT_EQ(SignatureNames(M(7)), threeFour);
    // Each stands after the room a system start without a clef leaves.
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(M(7))) {
        Point offset{};
        Children<MeasureStaffMeasStaffSymRel>(cell).Next()->GetOffset(offset);
        EXPECT_EQ(offset.h, 100);
    }
    RenumberMeasures(Doc());
    ExpectWholeDocument();
}

TEST_F(PageDeletionTest, AMeasureWithItsOwnMeterKeepsIt) {
    Meter(M(1), 4, 4);
    Meter(M(3), 3, 4);
    Meter(M(7), 2, 4);
    const std::vector<std::string> own = SignatureNames(M(7));
    EXPECT_EQ(Delete(2, 2), PageDeletion::Deleted);
    EXPECT_EQ(SignatureNames(M(7)), own);
    RenumberMeasures(Doc());
    ExpectWholeDocument();
}

TEST_F(PageDeletionTest, PagesWithoutAChangeOfMeterLeaveTheMeterAlone) {
    Meter(M(1), 4, 4);
    Meter(M(3), 3, 4);
    EXPECT_EQ(Delete(3, 3), PageDeletion::Deleted);
    EXPECT_TRUE(SignatureNames(M(9)).empty());
    RenumberMeasures(Doc());
    ExpectWholeDocument();
}

TEST_F(PageDeletionTest, TheTempoInForceComesBackAtTheFirstMeasureAfterWhenItChanged) {
    TempoMark(M(1), 60, 1);
    TempoMark(M(4), 96, 3);
    EXPECT_EQ(Delete(2, 2), PageDeletion::Deleted);
    const std::vector<Time*> marks = TempoMarks(M(7));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks.front()->GetTempo(), 96);
    // It sets the tempo from the measure's first beat, and playback hears it.
    EXPECT_EQ(marks.front()->GetBeat(), 1);
    ASSERT_NE(marks.front()->GetTempoElement(), nullptr);
    EXPECT_EQ(marks.front()->GetTempoElement()->GetTime(), marks.front());
    RenumberMeasures(Doc());
    ExpectWholeDocument();
}

TEST_F(PageDeletionTest, ATempoThatStaysInForceAddsNoMarkAndNoReference) {
    Time* kept = TempoMark(M(1), 96, 1);
    TempoMark(M(4), 96, 1);
    ZunaFont* numbers = kept->GetNumbersFont();
    ZunaFont* notes = kept->GetMusicFont();
    const int32_t numbersBefore = numbers->GetRefCount();
    const int32_t notesBefore = notes->GetRefCount();
    EXPECT_EQ(Delete(2, 2), PageDeletion::Deleted);
    EXPECT_TRUE(TempoMarks(M(7)).empty());
    // The deleted mark gave its fonts back, and so did the copy that was not needed.
    EXPECT_EQ(numbers->GetRefCount(), numbersBefore - 1);
    EXPECT_EQ(notes->GetRefCount(), notesBefore - 1);
    RenumberMeasures(Doc());
    ExpectWholeDocument();
}

TEST_F(PageDeletionTest, UndoBringsThePagesBackByteForByte) {
    Music();
    Meter(M(1), 4, 4);
    Meter(M(3), 3, 4);
    TempoMark(M(4), 96, 3);
    Tie(NoteIn(M(2), 800, 5), NoteIn(M(3), 200, 5));
    Show();
    const std::vector<uint8_t> before = SaveBytes();
    EXPECT_EQ(Delete(2, 3), PageDeletion::Deleted);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_EQ(Fault(), "");
}

} // namespace
