// A page of a piano score whose beams and tuplets are made by the commands on
// the marked notes, drawn by the page passes and kept as
// build/artifacts/hand-beam-page.png for a musician to look at: eighths of
// the right hand beamed by hand in two groups of four; a cross-staff beam
// over eighths that the two hands play together, their stems reaching from
// staff to staff; a triplet of eighths (3:2) beamed by hand and a quintuplet
// of sixteenths (5:4) in the left hand.
#include "display/PageDrawing.h"
#include "edit/notes/BeamInsertion.h"
#include "edit/notes/CrossStaffBeams.h"
#include "edit/notes/TupletInsertion.h"
#include "support/MarkedPianoScore.h"
#include "support/PageInk.h"

#include <QDir>

namespace {

constexpr uint8_t kTrebleClef = 1;
constexpr uint8_t kBassClef = 2;

class HandBeamPage : public MarkedPianoScore {
protected:
    int MeasureCount() const override { return 4; }
    int32_t SystemWidth() const override { return kWide; }
    static constexpr int32_t kWide = 11000;
    void Beam(const std::vector<Chords*>& chords) {
        MarkAround({chords.begin(), chords.end()});
        InStep([&] { GroupSelection(Port(), Sheet(), Doc(), 1); });
    }
    void Tuplet(const std::vector<Chords*>& chords, int16_t n, int16_t m) {
        MarkAround({chords.begin(), chords.end()});
        InStep([&] { InsertTuplets(Port(), Sheet(), Doc(), 1, n, m); });
    }
    std::vector<Chords*> Line(int measure, int staff, uint8_t value, const std::vector<int32_t>& xs,
                              const std::vector<int16_t>& steps) {
        std::vector<Chords*> chords;
        for (size_t i = 0; i < xs.size(); ++i)
            chords.push_back(Note(measure, staff, xs[i], steps[i], value));
        return chords;
    }
};

} // namespace

TEST_F(HandBeamPage, HandBeamsACrossStaffBeamAndTupletsAreKeptAsAnArtifact) {
    for (int staff : {kTreble, kBass}) {
        score->Clef(Port(), At(0), staff, staff == kTreble ? kTrebleClef : kBassClef);
        score->Time(Port(), At(0), staff, 4, 4);
    }
    // Measure 1: a run of eighths over two half notes.
    const std::vector<int32_t> eighthXs = {60, 175, 290, 405, 520, 635, 750, 865};
    const std::vector<Chords*> run = Line(0, kTreble, 8, eighthXs, {2, 3, 4, 5, 6, 5, 4, 3});
    Line(0, kBass, 2, {60, 520}, {6, 4});
    Beam({run.begin(), run.begin() + 4});
    Beam({run.begin() + 4, run.end()});

    // Measure 2: four eighths in each hand at the same places, the right hand
    // low and the left hand high, then two quarters in each hand.
    const std::vector<Chords*> upper = Line(1, kTreble, 8, {60, 175, 290, 405}, {0, 1, 2, 1});
    const std::vector<Chords*> lower = Line(1, kBass, 8, {60, 175, 290, 405}, {8, 7, 6, 7});
    Line(1, kTreble, 4, {560, 790}, {3, 4});
    Line(1, kBass, 4, {560, 790}, {5, 4});
    std::vector<Chords*> both = upper;
    both.insert(both.end(), lower.begin(), lower.end());
    MarkAround({both.begin(), both.end()});
    InStep([&] { CrossStaffBeams(Port(), Sheet(), Doc(), 1); });
    EXPECT_EQ(StemOf(upper[0]), StemOf(lower[0]));

    // Measure 3: a triplet of eighths, a quarter and a half; in the left hand
    // a quintuplet of sixteenths, a quarter and a half.
    const std::vector<Chords*> triplet = Line(2, kTreble, 8, {60, 150, 240}, {4, 5, 6});
    Line(2, kTreble, 4, {340}, {7});
    Line(2, kTreble, 2, {560}, {6});
    const std::vector<Chords*> quintuplet = Line(2, kBass, 16, {60, 115, 170, 225, 280}, {2, 3, 4, 5, 6});
    Line(2, kBass, 4, {370}, {4});
    Line(2, kBass, 2, {560}, {3});
    Beam(triplet);
    Tuplet(triplet, 3, 2);
    Beam(quintuplet);
    Tuplet(quintuplet, 5, 4);
    EXPECT_EQ(TupletsOf(triplet[0]).size(), 1u);
    EXPECT_EQ(TupletsOf(quintuplet[4]).size(), 1u);

    // Measure 4: whole notes.
    Line(3, kTreble, 1, {300}, {5});
    Line(3, kBass, 1, {300}, {3});
    EXPECT_EQ(Fault(), "");

    // The page at a size to read, on a surface of its own.
    Surface page{1700, 700};
    WinPort big{nullptr, 1500, 1500, 72, 72};
    big._zoomRatio = 300;
    big.SetHDC(&page.dc);
    WindowSheet sheet(&big, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(score->PageAt(0));
    SetDrawContext(&big, Doc(), score->PageAt(0), &sheet);
    page.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(page.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/hand-beam-page.png"));
    // Every beamed chord and rest shows where it is laid out.
    EXPECT_EQ(ObjectsWithoutInk(&big, score->PageAt(0), page, VoiceSymbolsOf(score->PageAt(0))),
              std::vector<std::string>{});
}
