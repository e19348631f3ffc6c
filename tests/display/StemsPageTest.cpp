// Stems where other drawing meets them, drawn by the page passes on a window
// surface: crescendo hairpins whose pieces lie over the stems of two measures
// (the hairpins must add their lines and take no stem pixel away, whether the
// page is drawn whole at any zoom or cell by cell from the window sheet), and
// chords far below the staff with up stems and far above it with down stems
// (every stem is drawn across its ledger lines and lies inside the rectangles
// the chord files, so that a repaint of the sheet's cells keeps it). The page
// with both is kept as build/artifacts/stems-page.png.
#include "display/AnchorSheetHook.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/marks/AnchorSheetQuery.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/SpannerSegments.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Cells of a sheet fine enough that a stem drawn outside the rectangles of its
// chord crosses into cells that do not list the chord.
constexpr int32_t kFineCells = 80;
constexpr int32_t kCoarseCells = 10;
constexpr uint32_t kWhite = 0xffffffffu;
// The first device column that the comparisons of repainted pages look at:
// the whole page, the brackets' end hooks included, since a bracket files
// a rectangle that takes them in.
constexpr int kFirstColumn = 0;

class StemsPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        InstallAnchorSheetQuery();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(2);
        ApplyAllPreferences(score->GetDocument());
    }
    void TearDown() override {
        SpannerSegments::ClearAll();
        AnchorSheetQuery::Install(nullptr);
        ScoreFixture::TearDown();
    }

    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int n) const { return score->MeasuresOf(n / 2).at(n % 2); }
    void AddChord(int measure, int docStaff, int32_t x, std::vector<int16_t> steps, uint8_t direction) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = std::move(steps);
        spec.direction = direction;
        score->Chord(&port, At(measure), spec);
    }
    // A crescendo anchored in the first two measures of the staff.
    void AddHairpin(int docStaff, int32_t apexY, int32_t legEndY) {
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 200, apexY, 800, legEndY);
        for (int n : {0, 1}) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(At(n), docStaff), mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
    }
    // The whole page drawn into a new sheet; with repaint, every cell of the
    // sheet is then drawn again from white, as after an edit.
    QImage Drawn(int32_t cells = kCoarseCells, bool repaint = false) {
        WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, cells, cells);
        Page* page = score->PageAt(0);
        sheet.SetPage(page);
        SetDrawContext(&port, Doc(), page, &sheet);
        surface.Clear();
        DrawPage();
        if (repaint) {
            surface.Clear();
            for (int32_t i = 0; i < sheet.CellCount(); ++i)
                sheet.Cell(i).dirty = 1;
            sheet.RedrawDirty();
        }
        return surface.image.copy();
    }
    // Pixels inked in `before` that are white in `after`, in the columns from
    // `fromX` on.
    static int Lost(const QImage& before, const QImage& after, int fromX = 0) {
        int lost = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = fromX; x < before.width(); ++x)
                if (before.pixel(x, y) != kWhite && after.pixel(x, y) == kWhite) ++lost;
        return lost;
    }
    // The longest vertical run of inked pixels in a column.
    static int LongestRun(const QImage& image, int x) {
        int run = 0, longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = image.pixel(x, y) != kWhite ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
    // The vertical strokes that `with` adds to `without`: columns whose
    // longest inked run grows by at least `length` pixels (a stem across staff
    // lines counts whole); neighbouring columns count as one stroke.
    static int Strokes(const QImage& without, const QImage& with, int length) {
        int strokes = 0;
        bool previous = false;
        for (int x = 0; x < with.width(); ++x) {
            const bool stroke = LongestRun(with, x) - LongestRun(without, x) >= length;
            if (stroke && !previous) ++strokes;
            previous = stroke;
        }
        return strokes;
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(StemsPage, HairpinsOverStemsTakeNoStemPixelAway) {
    for (int n : {0, 1})
        for (int32_t x : {100, 200, 350, 600, 850}) {
            AddChord(n, 0, x, {4}, Stem::kUp);
            AddChord(n, 1, x, {int16_t(x == 200 ? 5 : 3)}, Stem::kUp);
        }
    const int zooms[] = {100, 200, 300, 400};
    std::vector<QImage> before;
    for (int zoom : zooms) {
        port._zoomRatio = zoom;
        before.push_back(Drawn());
    }
    port._zoomRatio = 400;
    const QImage beforeFine = Drawn(kFineCells);
    // Over the stem tops of the violin, between the staves over the piano's
    // stems, and above the violin clear of everything.
    AddHairpin(0, -500, -1000);
    AddHairpin(0, 6500, 6000);
    AddHairpin(0, -1500, -2000);
    for (std::size_t i = 0; i < std::size(zooms); ++i) {
        port._zoomRatio = zooms[i];
        const QImage after = Drawn();
        EXPECT_EQ(Lost(before[i], after), 0) << "zoom " << zooms[i];
        EXPECT_GT(after.width() * after.height() - Lost(after, before[i]), 0);
    }
    port._zoomRatio = 400;
    EXPECT_EQ(Lost(beforeFine, Drawn(kFineCells, true), kFirstColumn), 0);
    EXPECT_GT(Lost(Drawn(kFineCells, true), beforeFine), 0) << "the hairpins are drawn";
}

TEST_F(StemsPage, ChordsFarOutsideTheStaffKeepTheirStems) {
    // A space is 19 pixels at this zoom; a stem is three and a half.
    constexpr int kStemPixels = 50;
    const QImage empty = Drawn(kFineCells);
    // Below the piano's treble staff in the first system, above the violin
    // in the second, one, two and three and a half spaces beyond the ledger
    // lines' start; single notes and seconds apart a third.
    const int32_t below[] = {100, 400, 700}, above[] = {250, 550, 850};
    for (int i = 0; i < 3; ++i) {
        const auto low = int16_t(-6 - 3 * i), high = int16_t(13 + 3 * i);
        AddChord(0, 1, below[i], {low}, Stem::kUp);
        AddChord(1, 1, below[i], {int16_t(low + 3), low}, Stem::kUp);
        AddChord(2, 0, above[i], {high}, Stem::kDown);
        AddChord(3, 0, above[i], {high, int16_t(high - 3)}, Stem::kDown);
    }
    constexpr int kChords = 12;
    const QImage drawn = Drawn(kFineCells);
    EXPECT_EQ(Strokes(empty, drawn, kStemPixels), kChords);
    const QImage repainted = Drawn(kFineCells, true);
    EXPECT_EQ(Strokes(empty, repainted, kStemPixels), kChords);
    EXPECT_EQ(Lost(drawn, repainted, kFirstColumn), 0);

    // A crescendo over the stems of the notes below the treble staff.
    AddHairpin(1, 6000, 5500);
    const QImage page = Drawn(kFineCells, true);
    EXPECT_EQ(Lost(drawn, page, kFirstColumn), 0);
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(page.save(QString(ZUNA_TEST_ARTIFACTS) + "/stems-page.png"));
}

} // namespace
