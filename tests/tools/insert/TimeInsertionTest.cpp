// The tempo command over stretches of a score of three pages: the start
// mark, the older marks inside the stretch going and those outside staying,
// the tempo given back after the stretch with its dots and ratio, one
// playback tempo element per beat for an accelerando or rallentando, the
// note value of a new mark, and Undo.
#include "tools/insert/TimeInsertion.h"

#include "edit/structure/MeasureScore.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <algorithm>
#include <tuple>

namespace {

using namespace TimeInsertion;

// (beat, tempo, upper tempo) of a mark.
using MarkAt = std::tuple<int, int, int>;

class TimeInsertionTest : public MeasureScore {
protected:
    void SetUp() override {
        MeasureScore::SetUp();
        for (int i = 0; i < kMeasures; ++i) {
            Built(i)->SetBeats(4);
            Built(i)->SetBeatUnit(4);
        }
        saved = gScoreSymbols;
    }
    void TearDown() override {
        gScoreSymbols = saved;
        MeasureScore::TearDown();
    }
    void Metronome(int16_t from, int16_t to, int16_t fromBeat, int16_t toBeat, int16_t tempo) {
        InStep([&] {
            InsertMeasureTime(&port, sheet.get(), Doc(), from, to, fromBeat, toBeat, tempo, kMetronome, 0, 0);
        });
    }
    void Change(int16_t from, int16_t to, int16_t fromBeat, int16_t toBeat, int16_t start, int16_t end) {
        InStep([&] {
            InsertMeasureTime(&port, sheet.get(), Doc(), from, to, fromBeat, toBeat, 0, kTempoChange, start,
                              end);
        });
    }
    // A mark of the user made outside the command, held by its tempo element.
    Time* UserMark(int number, int16_t beat, int16_t tempo, int16_t dots = 0, int16_t left = 1,
                   int16_t right = 1) {
        Time* mark = nullptr;
        InStep([&] {
            mark = new Time(
                Time::Values{DocumentFontRel::AcquireLike(&port, Doc(), gScoreSymbols.metronomeDigitFont),
                             DocumentFontRel::AcquireLike(&port, Doc(), gScoreSymbols.metronomeNoteFont),
                             tempo, tempo, beat, Time::kQuarter, dots, left, right, 0, 0});
            MeasureMeasureSymbolRel::Link(Built(number - 1), mark);
            AttachTimeToMeasure(Built(number - 1), mark);
        });
        return mark;
    }
    std::vector<MarkAt> Marks(int number) const {
        std::vector<MarkAt> marks;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(Built(number - 1)))
            if (auto* mark = dynamic_cast<Time*>(symbol))
                marks.emplace_back(mark->GetBeat(), mark->GetTempo(), mark->GetTempoMax());
        std::sort(marks.begin(), marks.end());
        return marks;
    }
    // The tempo that playback takes at the beat, -1 without an element.
    int Plays(int number, int16_t beat) const {
        Tempo* element = MeasureTimeElementRel::FindTempo(Built(number - 1), beat, 0);
        return element ? element->GetTempo() : -1;
    }
    // Every mark holds a live element at its own beat that plays it.
    void ExpectMarksHeld() const {
        for (int i = 0; i < kMeasures; ++i)
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(Built(i)))
                if (auto* mark = dynamic_cast<Time*>(symbol)) {
                    Tempo* element = MeasureTimeElementRel::FindTempo(Built(i), mark->GetBeat(), 0);
                    ASSERT_NE(element, nullptr) << "measure " << i + 1;
                    EXPECT_EQ(mark->GetTempoElement(), element) << "measure " << i + 1;
                    EXPECT_EQ(element->GetTime(), mark) << "measure " << i + 1;
                }
    }

    ScoreSymbolSettings saved;
};

TEST_F(TimeInsertionTest, AMetronomeMarkStartsTheStretchAndTheTempoBeforeComesBackAfterIt) {
    UserMark(1, 1, 80);
    const struct {
        int16_t from, to, fromBeat, toBeat, tempo;
        std::vector<MarkAt> start, restored;
        int restoredIn;
    } cases[] = {
        // Ending on the last beat: the old tempo at beat 1 of the next measure.
        {2, 3, 1, 4, 100, {{1, 100, 100}}, {{1, 80, 80}}, 4},
        // The tempo in force already: no mark, nothing to give back.
        {5, 6, 1, 4, 80, {}, {}, 7},
        // Ending before the last beat: on the beat after the stretch, not on its last beat.
        {8, 8, 2, 3, 120, {{2, 120, 120}, {4, 80, 80}}, {{2, 120, 120}, {4, 80, 80}}, 8},
    };
    for (const auto& c : cases) {
        Metronome(c.from, c.to, c.fromBeat, c.toBeat, c.tempo);
        EXPECT_EQ(Marks(c.from), c.start) << c.from;
        EXPECT_EQ(Marks(c.restoredIn), c.restored) << c.from;
        EXPECT_EQ(Plays(c.from, c.fromBeat), c.start.empty() ? -1 : c.tempo);
    }
    ExpectMarksHeld();
    ExpectConsistent();
}

TEST_F(TimeInsertionTest, MarksInsideTheStretchGoAlsoInOneMeasureAndThoseAfterItStay) {
    UserMark(1, 1, 80);
    UserMark(2, 2, 90);
    UserMark(2, 3, 95);
    UserMark(2, 4, 70);
    Metronome(2, 2, 1, 3, 120);
    // The marks of beats 2 and 3 went; the user's mark of beat 4 stays and
    // already sets the tempo after the stretch.
    EXPECT_EQ(Marks(2), (std::vector<MarkAt>{{1, 120, 120}, {4, 70, 70}}));
    EXPECT_EQ(Plays(2, 2), -1);
    EXPECT_EQ(Plays(2, 3), -1);
    EXPECT_EQ(Plays(2, 4), 70);
    ExpectMarksHeld();

    UserMark(4, 3, 60);
    UserMark(5, 2, 66);
    Metronome(3, 5, 2, 1, 100);
    EXPECT_EQ(Marks(3), (std::vector<MarkAt>{{2, 100, 100}}));
    EXPECT_TRUE(Marks(4).empty());
    // The old tempo in force after (5, 1) was 60 (measure 4, beat 3).
    EXPECT_EQ(Marks(5), (std::vector<MarkAt>{{2, 66, 66}}));
    ExpectMarksHeld();
    ExpectConsistent();
}

TEST_F(TimeInsertionTest, TheRestoredTempoKeepsItsDotsAndRatio) {
    UserMark(1, 1, 60, 1, 3, 2);
    Metronome(2, 2, 1, 4, 60);
    Time* restored = TimeInsertion::FindTimeAtBeat(Built(2), 1);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetDots(), 1);
    EXPECT_EQ(restored->GetRatioLeft(), 3);
    EXPECT_EQ(restored->GetRatioRight(), 2);
    // Undotted quarter = 60 is another tempo than dotted quarter = 60: measure 2 has its mark.
    EXPECT_EQ(Marks(2), (std::vector<MarkAt>{{1, 60, 60}}));
}

TEST_F(TimeInsertionTest, AnAccelerandoOrRallentandoPlaysOneTempoPerBeat) {
    UserMark(1, 1, 100);
    const struct {
        int16_t from, to, fromBeat, toBeat, start, end;
        std::vector<int> perBeat; // measure from's beats from fromBeat on, then the next measures'
    } cases[] = {
        {2, 3, 1, 4, 120, 80, {120, 115, 110, 105, 100, 95, 90, 85}},
        {5, 5, 2, 4, 60, 90, {60, 70, 80}},
        {8, 8, 3, 3, 60, 90, {60}},
        {10, 11, 4, 1, 100, 107, {100, 103}},
        // Equal values: a constant tempo, only the mark's own element.
        {13, 13, 1, 4, 70, 70, {70, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        Change(c.from, c.to, c.fromBeat, c.toBeat, c.start, c.end);
        std::vector<int> played;
        for (int number = c.from; number <= c.to; ++number)
            for (int16_t beat = number == c.from ? c.fromBeat : 1; beat <= (number == c.to ? c.toBeat : 4);
                 ++beat)
                played.push_back(Plays(number, beat));
        EXPECT_EQ(played, c.perBeat) << c.from;
        // The mark shows the change and keeps both values.
        EXPECT_EQ(Marks(c.from).front(), (MarkAt{c.fromBeat, c.start, c.end})) << c.from;
    }
    // The tempo after the stretch of measures 2..3 comes back from measure 1's mark.
    EXPECT_EQ(Plays(4, 1), 100);
    ExpectMarksHeld();
    ExpectConsistent();
}

TEST_F(TimeInsertionTest, AReversedStretchInOneMeasureChangesNothing) {
    UserMark(1, 1, 100);
    const std::vector<uint8_t> before = SaveBytes();
    Change(3, 3, 4, 2, 60, 120);
    Metronome(3, 3, 4, 2, 90);
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(TimeInsertionTest, ANewMarkTakesItsNoteValueFromTheMeterOrTheCustomChoice) {
    const struct {
        int16_t reference, note, dots;
        int16_t beats, unit;
        uint8_t value;
        int16_t expectedDots;
    } cases[] = {
        {kReferenceFromMeter, 0, 0, 6, 8, 4, 0},
        {kReferenceFromMeter, 0, 0, 2, 2, 2, 0},
        {kReferenceFromMeter, 0, 0, 4, 4, 3, 0},
        {kReferenceFromMeter, 0, 0, 5, 5, 3, 0},
        // The custom dots are the dot buttons' codes, 106 to 109 for one to
        // four dots (as the metronome options show them); a plain count reads as itself.
        {39, 4, 106, 4, 4, 3, 1},
        {39, 4, 107, 4, 4, 3, 2},
        {39, 4, 109, 4, 4, 3, 4},
        {39, 4, 3, 4, 4, 3, 3},
        {39, 9, 0, 4, 4, 0, 0},
    };
    for (const auto& c : cases) {
        gScoreSymbols.metronomeReference = c.reference;
        gScoreSymbols.metronomeReferenceNote = c.note;
        gScoreSymbols.metronomeReferenceDots = c.dots;
        Built(0)->SetBeats(c.beats);
        Built(0)->SetBeatUnit(c.unit);
        EXPECT_EQ(TempoMarkNoteValue(Built(0)), c.value) << c.beats << "/" << c.unit;
        InStep([&] {
            Time* mark = NewTempoMark(Built(0), 72, 72, 1);
            EXPECT_EQ(mark->GetDots(), c.expectedDots);
            delete mark;
        });
    }
}

TEST_F(TimeInsertionTest, MarksOnTheWindowsPageAreFiledAndOthersWait) {
    Metronome(2, 2, 1, 4, 100);
    Metronome(10, 10, 1, 4, 100);
    EXPECT_TRUE(sheet->Contains(TimeInsertion::FindTimeAtBeat(Built(1), 1)));
    EXPECT_FALSE(sheet->Contains(TimeInsertion::FindTimeAtBeat(Built(9), 1)));
}

TEST_F(TimeInsertionTest, UndoTakesTheWholeCommandBackByteForByte) {
    UserMark(1, 1, 100);
    UserMark(3, 2, 70);
    const std::vector<uint8_t> before = SaveBytes();
    Change(2, 4, 3, 2, 120, 60);
    EXPECT_NE(SaveBytes(), before);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

} // namespace
