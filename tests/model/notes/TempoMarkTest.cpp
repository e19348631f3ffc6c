// Tempo marks: their records, a score of tempo marks, codas and multi-measure
// rests saved and reloaded byte for byte, the Tempo elements that play a mark
// and let go of it, and the mark's text, ratio, range and placements.
#include "TempoMarkFixture.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class TempoMarkTest : public TempoMarkFixture {
protected:
    // The DrawString calls of one text, as (h, v).
    std::vector<std::pair<long long, long long>> Drawn(const std::string& text) const {
        std::vector<std::pair<long long, long long>> points;
        for (const PortCall& call : port.CallsNamed("DrawString"))
            if (call.text == text) points.emplace_back(call.args.at(0), call.args.at(1));
        return points;
    }
};

TEST_F(TempoMarkTest, ClassesAreRegisteredWithTheirRecordsPointersAndSwaps) {
    const RecordCase cases[] = {
        {MultiPause::Record, "MultiPause", 20, 106, {4, 8}, {Word32(4), Word32(8)}, {0}},
        {Coda::Record,
         "Coda",
         32,
         44,
         {4, 8, 20},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)},
         {0, 12}},
        {Time::Record,
         "Time",
         68,
         32,
         {4, 8, 20, 24, 28},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28), Word32(32), Word32(36), Word32(40),
          Word16(48), Word16(50), Word16(52), Word16(54), Word16(56), Word16(58), Word32(60), Word32(64)},
         {0, 12}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

TEST_F(TempoMarkTest, AScoreOfTempoMarksCodasAndMultiMeasureRestsIsSavedAndReloadedByteForByte) {
    Time* mark = Mark(0, Time::Values{nullptr, nullptr, 96, 96, 2, 4, 1, 3, 2, 120, -40});
    Tempo* held = MeasureTimeElementRel::AcquireTempo(MeasureAt(0), 2, 0);
    held->SetTime(mark);
    mark->SetTempoElement(held);
    MeasureTimeElementRel::AcquireTempo(MeasureAt(1), 1, 0)->SetTime(mark);
    CodaIn(2, 250, -1000, "D.S. al coda");
    MultiRest(3, 12);

    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

// Pointers between tempo marks and Tempo elements that lead to other kinds
// of object (a damaged file) make the document unloadable.
class TempoLinkLoadTest : public TempoMarkFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TempoLinkLoadTest, ADocumentWhoseTempoLinksLeadElsewhereIsRefused) {
    Time* mark = Mark(0, Quarter(60));
    Coda* coda = CodaIn(1, 0, -1000, "Fine");
    Tempo* tempo = MeasureTimeElementRel::AcquireTempo(MeasureAt(0), 1, 0);
    TimeOn* on = MeasureTimeElementRel::AcquireTimeOn(MeasureAt(1), 1, 0);
    tempo->SetTime(mark);
    if (GetParam() == 1) tempo->SetTime(reinterpret_cast<Time*>(coda));
    if (GetParam() == 2) mark->SetTempoElement(reinterpret_cast<Tempo*>(on));
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    EXPECT_EQ(static_cast<Document*>(Pool().RootDocument())->IsLoadable(), GetParam() == 0);
}
// 0 sound, 1 a Tempo playing a coda, 2 a mark holding a TimeOn.
INSTANTIATE_TEST_SUITE_P(Damage, TempoLinkLoadTest, ::testing::Values(0, 1, 2));

TEST_F(TempoMarkTest, ATempoElementPlaysItsMark) {
    Time* mark = Mark(0, Time::Values{nullptr, nullptr, 80, 80, 1, 4, 1, 3, 2, 0, 0});
    Tempo* tempo = MeasureTimeElementRel::AcquireTempo(MeasureAt(0), 1, 0);
    tempo->SetTime(mark);
    EXPECT_EQ(std::vector<int>({tempo->GetTempo(), tempo->GetBeatUnit(), tempo->GetDots(),
                                tempo->GetRatioLeft(), tempo->GetRatioRight()}),
              std::vector<int>({80, 8, 1, 3, 2}));
    tempo->SetTempo(132);
    EXPECT_EQ(mark->GetTempo(), 132);
    EXPECT_EQ(mark->GetTempoMax(), 132);
    EXPECT_EQ(tempo->GetBpmOverride(), 0);
}

// A kind byte outside the table (a damaged file) plays and draws as a quarter.
TEST_F(TempoMarkTest, AnUnknownNoteKindIsAQuarter) {
    Time* mark = Mark(0, Quarter(60));
    reinterpret_cast<uint8_t*>(mark)[46] = 200;
    Tempo* tempo = MeasureTimeElementRel::AcquireTempo(MeasureAt(0), 1, 0);
    tempo->SetTime(mark);
    EXPECT_EQ(mark->GetNoteValue(), Time::kQuarter);
    EXPECT_EQ(tempo->GetBeatUnit(), 4);
    mark->Draw(&port, score->PageAt(0), false);
    EXPECT_EQ(Drawn("q").size(), 1u);
    EXPECT_EQ(std::string(1, static_cast<char>(Time::NoteCharacter(8))), "\x8D");
}

// The mark holds one Tempo element; other elements of the document point at
// it too. When it goes, each of them forgets it, and the held element is
// released like any holder's: deleted with its last holder, kept otherwise.
TEST_F(TempoMarkTest, TempoElementsLetGoOfADeletedMark) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared);
        Time* mark = Mark(0, Quarter(72));
        Tempo* held = MeasureTimeElementRel::AcquireTempo(MeasureAt(0), 1, 0);
        if (shared) MeasureTimeElementRel::AcquireTempo(MeasureAt(0), 1, 0);
        held->SetTime(mark);
        mark->SetTempoElement(held);
        Tempo* other = MeasureTimeElementRel::AcquireTempo(MeasureAt(1), 1, 0);
        other->SetTime(mark);
        ZunaFont* numbers = mark->GetNumbersFont();
        const int numbersBefore = numbers->GetRefCount();

        MeasureMeasureSymbolRel::Unlink(mark);
        delete mark;

        EXPECT_EQ(other->GetTime(), nullptr);
        EXPECT_EQ(other->GetTempo(), Tempo::kDefaultTempo);
        EXPECT_EQ(numbers->GetRefCount(), numbersBefore - 1);
        Tempo* left = MeasureTimeElementRel::FindTempo(MeasureAt(0), 1, 0);
        if (shared) {
            ASSERT_EQ(left, held);
            EXPECT_EQ(held->GetRefCount(), 1);
            EXPECT_EQ(held->GetTime(), nullptr);
            MeasureTimeElementRel::Release(MeasureAt(0), held);
        } else {
            EXPECT_EQ(left, nullptr);
        }
        MeasureTimeElementRel::Release(MeasureAt(1), other);
    }
}

TEST_F(TempoMarkTest, ClonesCopyEveryValueButTheElementAndTakeTheFontsAgain) {
    Time* mark = Mark(0, Time::Values{nullptr, nullptr, 60, 72, 3, 2, 2, 3, 2, 40, -7});
    mark->SetTempoElement(MeasureTimeElementRel::AcquireTempo(MeasureAt(0), 3, 0));
    const int fontCount = mark->GetMusicFont()->GetRefCount();
    for (Time* copy : {mark->Clone(), mark->CloneToDocument(&port, Doc())}) {
        EXPECT_EQ(std::vector<int>({copy->GetTempo(), copy->GetTempoMax(), copy->GetBeat(),
                                    copy->GetNoteValue(), copy->GetDots(), copy->GetRatioLeft(),
                                    copy->GetRatioRight(), copy->GetOffset().h, copy->GetOffset().v}),
                  std::vector<int>({60, 72, 3, 2, 2, 3, 2, 40, -7}));
        EXPECT_EQ(copy->GetTempoElement(), nullptr);
        EXPECT_EQ(copy->GetMusicFont(), mark->GetMusicFont());
    }
    EXPECT_EQ(mark->GetMusicFont()->GetRefCount(), fontCount + 2);
}

// A quarter at beat 3 of 4/4, 60 beats per minute, with the metronome
// preferences' offsets (300, 300): the note at the beat, the tempo text after
// the note and a gap, a third of its ascent lower.
TEST_F(TempoMarkTest, TheMarkStandsAtItsBeatWithItsTempoText) {
    MeasureAt(1)->SetBeats(4);
    Time* mark = Mark(1, Quarter(60, 3));
    mark->Draw(&port, score->PageAt(0), false);
    const int32_t x = MeasureAt(1)->GetLeft() + 1500 / 4 * 2 + 300;
    EXPECT_EQ(Drawn("q"), (std::vector<std::pair<long long, long long>>{{x, -300}}));
    EXPECT_EQ(Drawn(" = 60"), (std::vector<std::pair<long long, long long>>{{x + 10 + 50, -300 + 8 / 3}}));

    // A meter without beats puts the mark at the measure's left.
    port.Clear();
    MeasureAt(1)->SetBeats(0);
    mark->Draw(&port, score->PageAt(0), false);
    EXPECT_EQ(Drawn("q").at(0).first, MeasureAt(1)->GetLeft() + 300);
}

// The ratio is drawn at half the numbers font's size, above the note, and the
// font record keeps its size, even an odd one; dots follow the note.
TEST_F(TempoMarkTest, TheRatioIsDrawnAtHalfSizeWithoutTouchingTheFont) {
    Time* mark = Mark(0, Time::Values{nullptr, nullptr, 60, 60, 1, 3, 1, 3, 2, 0, 0});
    ZunaFont* numbers = mark->GetNumbersFont();
    ASSERT_EQ(numbers->GetSize(), 189);
    mark->Draw(&port, score->PageAt(0), false);
    EXPECT_EQ(numbers->GetSize(), 189);
    const std::vector<std::string> log = port.Log();
    const auto ratio = std::find(log.begin(), log.end(),
                                 "DrawString(\"3 : 2\"," + std::to_string(MeasureAt(0)->GetLeft() + 300) +
                                     "," + std::to_string(-300 - (10 + 100)) + ")");
    ASSERT_NE(ratio, log.end());
    EXPECT_EQ(*std::find_if(std::make_reverse_iterator(ratio), log.rend(),
                            [](const std::string& call) { return call.rfind("SetTextSize", 0) == 0; }),
              "SetTextSize(94)");
    EXPECT_EQ(Drawn(". ").size(), 1u);
    EXPECT_EQ(Drawn(" = 60").at(0).first, MeasureAt(0)->GetLeft() + 300 + 10 + 50 + 20);
}

// A range mark is drawn with its range text, where its rectangle reports it;
// every rectangle covers what is drawn.
TEST_F(TempoMarkTest, RectanglesCoverTheMarkAndARangeIsDrawnWithBothValues) {
    Time* range = Mark(0, Time::Values{nullptr, nullptr, 60, 72, 1, 3, 0, 1, 1, 0, 0});
    range->Draw(&port, score->PageAt(0), false);
    const int32_t drawnX = MeasureAt(0)->GetLeft() + 300;
    EXPECT_EQ(Drawn("q"), (std::vector<std::pair<long long, long long>>{{drawnX, -300}}));
    EXPECT_EQ(Drawn(" = 60 - 72"),
              (std::vector<std::pair<long long, long long>>{{drawnX + 10 + 50, -300 + 8 / 3}}));
    RectList rects;
    range->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 1u);
    const int32_t x = MeasureAt(0)->GetLeft() + 300 - Dh();
    EXPECT_EQ(rects[0].left, x);
    EXPECT_EQ(rects[0].right, x + 10 + 50 + std::string(" = 60 - 72").size() * 10);

    Time* ratio = Mark(1, Time::Values{nullptr, nullptr, 60, 60, 1, 3, 2, 3, 2, 0, 0});
    port.Clear();
    rects.clear();
    ratio->Draw(&port, score->PageAt(0), false);
    ratio->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 1u);
    // The ratio, drawn at half size from the origin, inks nothing before it:
    // the rectangle is the drawn ink's.
    EXPECT_EQ(rects[0].left, MeasureAt(1)->GetLeft() + 300 - Dh());
    for (const PortCall& call : port.CallsNamed("DrawString")) {
        SCOPED_TRACE(call.text);
        const int32_t h = call.args.at(0) - Dh(), v = call.args.at(1) - Dv();
        EXPECT_LE(rects[0].left, h);
        EXPECT_GE(rects[0].right, h + static_cast<int32_t>(call.text.size()) * 10);
        EXPECT_LE(rects[0].top, v - 8);
        EXPECT_GE(rects[0].bottom, v);
    }
}

// '"' once above the system, '#' above the first staff of each connection
// (the violin's bracket, the piano's brace), '$' above every staff; other
// codes draw nothing.
TEST_F(TempoMarkTest, PlacementCodesDrawTheMarkOncePerSystemConnectionOrStaff) {
    Time* mark = Mark(0, Quarter(60));
    const int32_t x = MeasureAt(0)->GetLeft() + 300;
    const struct {
        uint8_t code;
        std::vector<long long> ys;
    } cases[] = {
        {'"', {-300}},
        {'#', {-300, ScoreBuilder::kTrebleTop - 300}},
        {'$', {-300, ScoreBuilder::kTrebleTop - 300, ScoreBuilder::kBassTop - 300}},
        {'%', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        gScoreSymbols.metronomePlacement = c.code;
        port.Clear();
        mark->Draw(&port, score->PageAt(0), false);
        std::vector<long long> ys;
        for (const auto& [h, v] : Drawn("q")) {
            EXPECT_EQ(h, x);
            ys.push_back(v);
        }
        EXPECT_EQ(ys, c.ys);
        RectList rects;
        mark->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
        EXPECT_EQ(rects.size(), c.ys.size());
    }
}

} // namespace
