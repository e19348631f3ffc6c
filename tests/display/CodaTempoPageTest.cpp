// A page of tempo marks, codas and multi-measure rests, drawn by the page
// passes on a window surface and kept as build/artifacts/coda-tempo-page.png
// for a musician to look at: metronome marks of several note values, dotted
// and with a ratio, above the system at their beats; repeat instructions over
// the measures; multi-measure rests with their counts on every staff.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/notes/Coda.h"
#include "model/notes/MultiPause.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

class CodaTempoPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
        // Room above the first system for a tempo mark with a ratio, as a title would leave.
        for (System* system : score->Systems())
            system->SetTop(system->GetTop() + kRoomAbove);
    }
    static constexpr int32_t kRoomAbove = 400;
    Measure* At(int system, int measure) const { return score->MeasuresOf(system).at(measure); }

    // A range mark when `upper` is given.
    Time* Mark(int system, int measure, int16_t tempo, int16_t beat, uint8_t kind, int16_t dots,
               int16_t ratioLeft = 1, int16_t ratioRight = 1, int16_t upper = 0) {
        Document* document = score->GetDocument();
        At(system, measure)->SetBeats(4);
        auto* mark = new Time(
            Time::Values{DocumentFontRel::AcquireLike(&port, document, gScoreSymbols.metronomeDigitFont),
                         DocumentFontRel::AcquireLike(&port, document, gScoreSymbols.metronomeNoteFont),
                         tempo, upper ? upper : tempo, beat, kind, dots, ratioLeft, ratioRight, 0, 0});
        MeasureMeasureSymbolRel::Link(At(system, measure), mark);
        return mark;
    }
    Coda* CodaIn(int system, int measure, int32_t x, const char* text) {
        auto* coda = new Coda(x, -1000, text);
        MeasureMeasureSymbolRel::Link(At(system, measure), coda);
        return coda;
    }
    // The measure replaced by a multi-measure rest with a rest sign on every staff.
    MultiMeasure* MultiRest(int system, int measure, int32_t count) {
        Measure* replaced = At(system, measure);
        auto* rest = new MultiMeasure(replaced, count);
        SystemMeasureRel::InsertAfter(score->Systems().at(system), rest, replaced);
        for (int i = 0; i < ScoreBuilder::kStaffCount; ++i) {
            MeasureStaff* cell =
                DocMeasureStaffRel::NewMeasureStaff(score->DocStaffAt(i), rest, score->StaffAt(system, i));
            MeasureStaffMeasStaffSymRel::Link(cell, new MultiPause());
        }
        SystemMeasureRel::Unlink(replaced);
        return rest;
    }

    int Device(int32_t v) {
        port.ScaleToDevice(v);
        return v;
    }
    // The rightmost inked column of the rows from `top` to `bottom`; -1 for none.
    int RightmostInk(int top, int bottom) const {
        for (int x = surface.image.width() - 1; x >= 0; --x)
            for (int y = std::max(top, 0); y <= bottom && y < surface.image.height(); ++y)
                if (surface.Ink(x, y)) return x;
        return -1;
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(CodaTempoPage, TempoMarksCodasAndMultiMeasureRestsAreKeptAsAnArtifact) {
    // System 1: a quarter = 60 at the first beat, a dotted quarter = 72 at
    // the second, an eighth = 132 with a 3 : 2 ratio, a dotted half = 40.
    Mark(0, 0, 60, 1, 3, 0);
    Mark(0, 1, 72, 2, 3, 1);
    Mark(0, 2, 132, 1, 4, 0, 3, 2);
    Mark(0, 3, 40, 1, 2, 1);
    CodaIn(0, 1, 0, "Segno");
    Coda* instruction = CodaIn(0, 3, 0, "D.S. al coda");
    ASSERT_TRUE(instruction->AlignRight(&port));
    // System 2: a quarter = 60 - 72 range, multi-measure rests of 12 and 3
    // measures, a coda and a fine.
    Time* range = Mark(1, 0, 60, 1, 3, 0, 1, 1, 72);
    MultiRest(1, 1, 12);
    MultiRest(1, 2, 3);
    CodaIn(1, 0, 0, "Coda");
    Coda* fine = CodaIn(1, 3, 0, "Fine");
    ASSERT_TRUE(fine->AlignRight(&port));

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, score->GetDocument(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/coda-tempo-page.png"));

    // Right-aligned, the texts end at the system's last barline: no ink of
    // theirs right of it, and their last letter within a few pixels of it.
    for (auto [coda, system] : {std::pair{instruction, 0}, std::pair{fine, 1}}) {
        RectList rects;
        coda->AddBoundsToRegion(&port, page, rects, nullptr);
        ASSERT_EQ(rects.size(), 1u);
        const int top = Device(rects[0].top), bottom = Device(rects[0].bottom);
        const int staffRow =
            Device(score->Systems().at(system)->GetTop() + score->StaffAt(system, 0)->GetTop());
        const int barline = RightmostInk(staffRow, staffRow + 1);
        const int text = RightmostInk(top, bottom);
        EXPECT_LE(text, barline) << coda->GetText();
        EXPECT_GT(text, barline - 8) << coda->GetText();
    }

    // The range mark is drawn out to the end of its range text: ink in its
    // rectangle's last columns.
    RectList rangeRects;
    range->AddBoundsToRegion(&port, page, rangeRects, nullptr);
    ASSERT_EQ(rangeRects.size(), 1u);
    const int left = Device(rangeRects[0].left), right = Device(rangeRects[0].right);
    const int top = Device(rangeRects[0].top), bottom = Device(rangeRects[0].bottom);
    int rangeRight = -1;
    for (int x = right; x >= left && rangeRight < 0; --x)
        for (int y = top; y <= bottom; ++y)
            if (surface.Ink(x, y)) rangeRight = x;
    EXPECT_GT(rangeRight, right - 8);
}

} // namespace
