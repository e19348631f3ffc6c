// The two pages of the minuet of examples/ (MinuetScore), drawn by the page
// passes on a window surface and kept as build/artifacts/minuet-page-1.png
// and minuet-page-2.png for a musician to look at: the title, the piano's
// braced staves with their clefs, one sharp and 3/4, each half of the piece
// with its slurred and beamed eighths, dotted halves, sharps and dynamics,
// and the repeat signs around each half.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/notes/VoiceDuration.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "port/WinPort.h"
#include "support/MinuetScore.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class MinuetPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = kZoom;
        port.SetHDC(&surface.dc);
        score.emplace();
        minuet.Build(*score, &port);
    }
    // The whole page at this zoom.
    static constexpr int kZoom = 300;

    Surface surface{1720, 2420};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    MinuetScore minuet;
};

TEST_F(MinuetPage, EveryMeasureLastsThreeQuartersAndTheHandsLineUp) {
    for (int m = 0; m < MinuetScore::kMeasures; ++m) {
        Measure* measure =
            score->MeasuresOf(m / MinuetScore::kMeasuresPerSystem).at(m % MinuetScore::kMeasuresPerSystem);
        EXPECT_DOUBLE_EQ(MeterLength(measure), 0.75) << m + 1;
        for (int hand : {MinuetScore::kTreble, MinuetScore::kBass}) {
            double total = 0;
            EXPECT_FALSE(VoiceExceedsMeter(score->VoiceAt(measure, hand), total)) << m + 1;
            EXPECT_DOUBLE_EQ(total, 0.75) << "measure " << m + 1 << " hand " << hand;
        }
        // The hands start together, and a left-hand quarter after a
        // right-hand beat of eighths stands under that beat's first eighth.
        const auto& right = minuet.ChordsOf(MinuetScore::kTreble).at(m);
        const auto& left = minuet.ChordsOf(MinuetScore::kBass).at(m);
        EXPECT_EQ(right.front()->FirstStem()->GetPlacement().x, left.front()->FirstStem()->GetPlacement().x)
            << m + 1;
    }
    // Measure 7: F#4 q, G4 A4 B4 G4 over D4 B3 G3 quarters.
    const auto& right = minuet.ChordsOf(MinuetScore::kTreble).at(6);
    const auto& left = minuet.ChordsOf(MinuetScore::kBass).at(6);
    ASSERT_EQ(right.size(), 5u);
    ASSERT_EQ(left.size(), 3u);
    // The spacing sums the eighths' truncated shares: a thousandth of the measure apart at most.
    EXPECT_NEAR(right[1]->FirstStem()->GetPlacement().x, left[1]->FirstStem()->GetPlacement().x, 1);
    EXPECT_NEAR(right[3]->FirstStem()->GetPlacement().x, left[2]->FirstStem()->GetPlacement().x, 1);
}

TEST_F(MinuetPage, ThePagesAreKeptAsArtifacts) {
    for (int index = 0; index < MinuetScore::kPages; ++index) {
        Page* page = score->PageAt(index);
        WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet.SetPage(page);
        SetDrawContext(&port, score->GetDocument(), page, &sheet);
        surface.Clear();
        DrawPage();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/minuet-page-" +
                                       QString::number(index + 1) + ".png"));
        // Every clef, key and time signature, note and rest shows where it is laid out.
        const std::vector<NamedObject> notes = VoiceSymbolsOf(page);
        EXPECT_GT(notes.size(), 50u) << "page " << index + 1;
        EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, notes), std::vector<std::string>{})
            << "page " << index + 1;
        EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, GlyphStaffSymbolsOf(page)),
                  std::vector<std::string>{})
            << "page " << index + 1;
        EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, AttributesOf(page)), std::vector<std::string>{})
            << "page " << index + 1;
        SetDrawContext(nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace
