// The ledger lines of notes above and below the staff, as the editor shows
// them at the zooms of its menu and its zoom steps from 75 % up, and as it
// prints them: each line sticks out on both sides of the heads it crosses,
// as far on the left as on the right, for whole, half and quarter notes on a
// ledger line and beside one, with the head on either side of the x it is
// aligned on, after an accidental and in a chord with a second. The views at
// 100 % and 200 % are kept as build/artifacts/ledger-lines-100.png and
// ledger-lines.png, the printed page as printed-ledger-lines-300dpi.png.
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/ViewCommands.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/gdi/Printer.h"
#include "port/WinPort.h"
#include "port/WinPrinter.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

namespace {

constexpr int16_t kFirstLedgerBelow = -1;
constexpr int16_t kBelowTheFirstLedger = -2;
constexpr int16_t kFirstLedgerAbove = 11;
constexpr int16_t kAboveTheFirstLedger = 12;
constexpr const char* kSharpGlyph = "#d";
// Page units in a printed inch, and the darkest grey that still counts as paper in print.
constexpr int kPageUnitsPerInch = WinPrinter::kPageUnitsPerInch;
constexpr int kPrintPaper = 250;

// A zoom of the view in percent, what the two overhangs may differ by there
// in device pixels, and the picture kept of it (none when null).
struct LedgerZoom {
    int16_t percent;
    int tolerance;
    const char* image;
};
// Below 75 % a line space is under four pixels: a head is a blot of two or
// three rows on its line, with no overhang to measure.
const LedgerZoom kZooms[] = {
    {75, 0, nullptr},  {100, 0, "/ledger-lines-100.png"}, {105, 0, nullptr}, {146, 0, nullptr},
    {150, 0, nullptr}, {200, 0, "/ledger-lines.png"},     {208, 0, nullptr}, {400, 0, nullptr},
    {416, 0, nullptr},
};

struct LedgerCase {
    const char* name;
    int system; // 0 or 1: the cases stand in the one measure of two systems
    uint8_t value;
    uint8_t direction;
    int32_t x; // thousandths of the measure's usable width
    std::vector<int16_t> steps;
    bool sharp; // a sharp before the note nearest the staff (the line may run into it)
    int slack;  // pixels more the sides may differ by: a stem along a head off the line sticks out of it
};
const LedgerCase kCases[] = {
    {"whole on the line below, stem code 2", 0, 1, 2, 150, {kFirstLedgerBelow}, false, 0},
    {"whole on the line below, stem code 3", 0, 1, 3, 300, {kFirstLedgerBelow}, false, 0},
    {"whole on the line below, head left of x", 0, 1, 1, 450, {kFirstLedgerBelow}, false, 0},
    {"whole under the line below", 0, 1, 2, 600, {kBelowTheFirstLedger}, false, 0},
    {"whole on the line above", 0, 1, 2, 750, {kFirstLedgerAbove}, false, 0},
    {"whole over the line above", 0, 1, 2, 900, {kAboveTheFirstLedger}, false, 0},
    {"whole with a sharp", 1, 1, 2, 150, {kFirstLedgerBelow}, true, 0},
    {"half on the line below, stem up", 1, 2, 1, 260, {kFirstLedgerBelow}, false, 0},
    {"half over the line above, stem down", 1, 2, 0, 360, {kAboveTheFirstLedger}, false, 1},
    {"quarter on the line below, stem down", 1, 4, 0, 460, {kFirstLedgerBelow}, false, 0},
    {"quarter on the line above, stem up", 1, 4, 1, 560, {kFirstLedgerAbove}, false, 0},
    {"quarter with a sharp", 1, 4, 1, 680, {kFirstLedgerAbove}, true, 0},
    {"second below, stem up", 1, 4, 1, 800, {kBelowTheFirstLedger, kFirstLedgerBelow}, false, 0},
    {"second above, stem down", 1, 4, 0, 920, {kFirstLedgerAbove, kAboveTheFirstLedger}, false, 0},
};

bool InkInLedgerLinePixelsTest(const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
}

// The run of ink in the row that holds x, or (x, x - 1) when x has none.
std::pair<int, int> InkRun(const QImage& image, int x, int y) {
    if (!InkInLedgerLinePixelsTest(image, x, y)) return {x, x - 1};
    int left = x, right = x;
    while (InkInLedgerLinePixelsTest(image, left - 1, y))
        --left;
    while (InkInLedgerLinePixelsTest(image, right + 1, y))
        ++right;
    return {left, right};
}

// How far the ledger line nearest the staff sticks out left and right of the
// ink of the heads around it, in device pixels.
struct Overhangs {
    int left;
    int right;
};

// The line's run is looked for in the rows a line may round to, near the
// note's place; the heads' ink in the rows of the heads (their stems run
// along their edges, and beyond them, where there is no head, they are left
// out), inside the line's extent: an accidental stands left of it, and a
// head wider than its line shows as no overhang.
Overhangs MeasureOverhangs(const QImage& image, int placeX, int lineRow, const std::vector<int>& headRows,
                           int halfSpace, int reach) {
    std::pair<int, int> line{0, -1};
    for (int y = lineRow - 1; y <= lineRow + 1; ++y)
        for (int x = placeX - reach; x <= placeX + reach; ++x) {
            const auto run = InkRun(image, x, y);
            if (run.second - run.first > line.second - line.first) line = run;
        }
    std::pair<int, int> ink{INT_MAX, INT_MIN};
    for (int headRow : headRows)
        for (int y = headRow - halfSpace + 1; y <= headRow + halfSpace - 1; ++y) {
            bool lineRowHere = false;
            for (int x = line.first; x <= line.second && !lineRowHere; ++x)
                lineRowHere = InkRun(image, x, y) == line;
            if (lineRowHere) continue;
            for (int x = line.first; x <= line.second; ++x)
                if (InkInLedgerLinePixelsTest(image, x, y))
                    ink = {std::min(ink.first, x), std::max(ink.second, x)};
        }
    if (ink.first == INT_MAX) return {-1, -1};
    return {ink.first - line.first, line.second - ink.second};
}

void ExpectLedgerLinesCentred(CZunaWinView* view, const QImage& image, const LedgerZoom& zoom) {
    Page* page = view->GetPage();
    auto device = [view](int32_t h, int32_t v) { return PageToDevice(view, h, v); };
    std::vector<System*> systems;
    for (System* system : Children<PageSystemRel>(page))
        systems.push_back(system);
    ASSERT_EQ(systems.size(), 2u);
    for (const LedgerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        System* system = systems.at(size_t(c.system));
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        const int32_t top = system->GetTop() + ScoreBuilder::kViolinTop;
        const int32_t bottom = top + 4 * ScoreBuilder::kLineSpace;
        const int32_t half = ScoreBuilder::kLineSpace / 2;
        const int halfSpace = device(0, bottom + half).y() - device(0, bottom).y();
        const int32_t lineY =
            c.steps.front() < 0 ? bottom + ScoreBuilder::kLineSpace : top - ScoreBuilder::kLineSpace;
        // Step 1 is the bottom line: each step is half a line space.
        std::vector<int> headRows;
        for (int16_t step : c.steps)
            headRows.push_back(device(0, bottom - (step - 1) * half).y());
        const int32_t measureX = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        const int32_t header =
            MeasureHeaderWidths::Header(view->GetPort(), measure, ScoreBuilder::kLineSpace);
        const int placeX = device(measureX + header + (measure->GetWidth() - header) * c.x / 1000, 0).x();
        const Overhangs out =
            MeasureOverhangs(image, placeX, device(0, lineY).y(), headRows, halfSpace, 2 * halfSpace);
        EXPECT_GE(out.right, 1) << out.left << " left, " << out.right << " right";
        if (c.sharp) continue;
        EXPECT_GE(out.left, 1) << out.left << " left, " << out.right << " right";
        EXPECT_LE(std::abs(out.left - out.right), zoom.tolerance + c.slack)
            << out.left << " left, " << out.right << " right";
    }
}

// The cases written to a score of one page: two systems of one measure.
bool WriteLedgerScore(const QString& path, bool withSharps) {
    return WriteBuilderScore(path, 1, 2, 1, [withSharps](ScoreBuilder& score) {
        RecordingPort port;
        for (const LedgerCase& c : kCases) {
            if (c.sharp && !withSharps) continue;
            Measure* measure = score.MeasuresOf(c.system).at(0);
            ChordSpec spec;
            spec.x = c.x, spec.value = c.value, spec.direction = c.direction, spec.steps = c.steps;
            ChordSymbol* chord = score.Chord(&port, measure, spec);
            if (c.sharp)
                score.Accidental(&port, chord, c.steps.front() < 0 ? c.steps.back() : c.steps.front(),
                                 kSharpGlyph);
        }
    });
}

// The printed page: the staff lines are the rows of ink longer than ten line
// spaces; a ledger line is a run of ink one line space beyond a staff's outer
// line, longer than a line space and a half and shorter than four. Each one
// sticks out of the ink of the heads in the rows within a line space of it
// by as many dots on the left as on the right.
void ExpectPrintedLedgerLinesCentred(const QImage& page, int space, int tolerance, int expectedLines) {
    auto ink = [&page](int x, int y) { return page.valid(x, y) && qGray(page.pixel(x, y)) < kPrintPaper; };
    auto run = [&](int x, int y) {
        int left = x, right = x;
        while (ink(left - 1, y))
            --left;
        while (ink(right + 1, y))
            ++right;
        return std::pair<int, int>{left, right};
    };
    std::vector<bool> staffRow(size_t(page.height()), false);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width() && !staffRow[size_t(y)]; ++x)
            if (ink(x, y)) {
                const auto r = run(x, y);
                staffRow[size_t(y)] = r.second - r.first > 10 * space;
                x = r.second;
            }
    // The first row of each staff line, and the rows one line space beyond it.
    std::set<int> ledgerRows;
    for (int y = 1; y < page.height(); ++y)
        if (staffRow[size_t(y)] && !staffRow[size_t(y - 1)])
            for (int row : {y - space, y + space})
                if (row > 0 && row < page.height() && !staffRow[size_t(row)]) ledgerRows.insert(row);
    std::set<std::pair<int, int>> seen;
    int lines = 0;
    for (int row : ledgerRows)
        for (int x = 0; x < page.width(); ++x) {
            if (!ink(x, row)) continue;
            const auto line = run(x, row);
            x = line.second;
            const int length = line.second - line.first;
            if (length < space * 3 / 2 || length > 4 * space || !seen.insert(line).second) continue;
            // The line's own rows (it is a few dots thick) hold the same run.
            std::pair<int, int> heads{INT_MAX, INT_MIN};
            for (int y = row - space + 1; y < row + space; ++y) {
                if (staffRow[size_t(y)] || run(line.first, y) == line) continue;
                for (int h = line.first; h <= line.second; ++h)
                    if (ink(h, y)) heads = {std::min(heads.first, h), std::max(heads.second, h)};
            }
            ASSERT_LT(heads.first, INT_MAX) << "line at " << line.first << ", " << row;
            const int left = heads.first - line.first, right = line.second - heads.second;
            ++lines;
            EXPECT_GE(left, 1) << "line at " << line.first << ", " << row;
            EXPECT_GE(right, 1) << "line at " << line.first << ", " << row;
            EXPECT_LE(std::abs(left - right), tolerance)
                << "line at " << line.first << ", " << row << ": " << left << " left, " << right << " right";
        }
    EXPECT_EQ(lines, expectedLines);
}

} // namespace

TEST_F(ShellFixture, LedgerLinesAreCentredOnTheirHeads) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("ledgers.zun");
    ASSERT_TRUE(WriteLedgerScore(path, true));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = document->ScoreView();
    view->resize(2400, 1800);
    for (const LedgerZoom& zoom : kZooms) {
        SCOPED_TRACE(std::to_string(zoom.percent) + " %");
        ViewCommands::ZoomTo(zoom.percent);
        view->UpdateNow();
        const QImage& image = view->GetSurface().Image();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        if (zoom.image) image.save(QString(ZUNA_TEST_ARTIFACTS) + zoom.image);
        ExpectLedgerLinesCentred(view, image, zoom);
    }
}

TEST_F(ShellFixture, PrintedLedgerLinesAreCentredOnTheirHeads) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("ledgers.zun");
    ASSERT_TRUE(WriteLedgerScore(path, false));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    constexpr int kDpi = 300;
    QImage page(int(8.5 * kDpi), 11 * kDpi, QImage::Format_RGB32);
    auto printer = gdi::Printer::OnImage(&page, kDpi);
    ASSERT_TRUE(printer->StartDoc("ledgers"));
    ASSERT_EQ(document->ScoreView()->PrintPages(*printer, 1, 1), 1);
    ASSERT_TRUE(printer->EndDoc());
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    page.save(QString(ZUNA_TEST_ARTIFACTS) + "/printed-ledger-lines-300dpi.png");
    // A line space of the builder's staves in printer dots.
    const int space = int(std::lround(double(ScoreBuilder::kLineSpace) * kDpi / kPageUnitsPerInch));
    int lines = 0;
    for (const LedgerCase& c : kCases)
        lines += c.sharp ? 0 : 1;
    ExpectPrintedLedgerLinesCentred(page, space, 1, lines);
}

// An accidental before a note with ledger lines stands left of the ledger
// line, with paper between them, on screen at every zoom and in print: sharp,
// flat, natural and double sharp, on the first ledger line and beside it,
// above and below the staff. Each page is compared with the same page
// without the accidentals: the line is measured there, the accidental is the
// ink that only the page with them has.
namespace {

struct AccidentalLedgerCase {
    const char* name;
    const char* glyph;
    int16_t step;
    uint8_t direction;
};
const char* const kAccidentalLedgerGlyphs[][2] = {
    {"sharp", "#d"}, {"flat", "#b"}, {"natural", "#A"}, {"double sharp", "#D"}};
const int16_t kAccidentalLedgerSteps[] = {kFirstLedgerBelow, kBelowTheFirstLedger, kFirstLedgerAbove,
                                          kAboveTheFirstLedger};
constexpr int kAccidentalLedgerPerSystem = 8;

std::vector<AccidentalLedgerCase> AccidentalLedgerCases() {
    std::vector<AccidentalLedgerCase> cases;
    for (const auto& glyph : kAccidentalLedgerGlyphs)
        for (int16_t step : kAccidentalLedgerSteps)
            cases.push_back({glyph[0], glyph[1], step, uint8_t(step < 0 ? 1 : 0)});
    return cases;
}

// The case's x in thousandths of its measure's usable width, and its system.
int32_t AccidentalLedgerX(size_t index) {
    return 100 + int32_t(index % kAccidentalLedgerPerSystem) * 110;
}
int AccidentalLedgerSystem(size_t index) {
    return int(index / kAccidentalLedgerPerSystem);
}

bool WriteAccidentalLedgerScore(const QString& path, bool withAccidentals) {
    return WriteBuilderScore(path, 1, 2, 1, [withAccidentals](ScoreBuilder& score) {
        RecordingPort port;
        const std::vector<AccidentalLedgerCase> cases = AccidentalLedgerCases();
        for (size_t i = 0; i < cases.size(); ++i) {
            ChordSpec spec;
            spec.x = AccidentalLedgerX(i), spec.value = 4, spec.direction = cases[i].direction;
            spec.steps = {cases[i].step};
            ChordSymbol* chord = score.Chord(&port, score.MeasuresOf(AccidentalLedgerSystem(i)).at(0), spec);
            if (withAccidentals) score.Accidental(&port, chord, cases[i].step, cases[i].glyph);
        }
    });
}

// The paper between the accidental's ink and the ledger line's, in pixels:
// the line is the longest run of ink in the rows around `lineRow` near
// `placeX` on the page without accidentals; the accidental is the ink within
// two line spaces of the note's row that only the page with them has. Fails
// when either is not found.
::testing::AssertionResult AccidentalLedgerGap(const std::function<bool(const QImage&, int, int)>& ink,
                                               const QImage& with, const QImage& without, int placeX,
                                               int lineRow, int noteRow, int space, int& gap) {
    auto run = [&](int x, int y) {
        if (!ink(without, x, y)) return std::pair<int, int>{x, x - 1};
        int left = x, right = x;
        while (ink(without, left - 1, y))
            --left;
        while (ink(without, right + 1, y))
            ++right;
        return std::pair<int, int>{left, right};
    };
    std::pair<int, int> line{0, -1};
    for (int y = lineRow - 1; y <= lineRow + 1; ++y)
        for (int x = placeX - space; x <= placeX + space; ++x) {
            const auto r = run(x, y);
            if (r.second - r.first > line.second - line.first) line = r;
        }
    if (line.second - line.first < space)
        return ::testing::AssertionFailure() << "no ledger line near " << placeX << ", " << lineRow;
    int accidental = INT_MIN;
    for (int y = noteRow - 2 * space; y <= noteRow + 2 * space; ++y)
        for (int x = line.first - 4 * space; x <= line.second; ++x)
            if (ink(with, x, y) && !ink(without, x, y)) accidental = std::max(accidental, x);
    if (accidental == INT_MIN)
        return ::testing::AssertionFailure() << "no accidental left of the line at " << line.first;
    gap = line.first - accidental - 1;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(ShellFixture, AnAccidentalStandsClearOfTheLedgerLineOnScreen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CZunaWinView* views[2] = {};
    for (bool withAccidentals : {true, false}) {
        const QString path = folder.filePath(withAccidentals ? "with.zun" : "without.zun");
        ASSERT_TRUE(WriteAccidentalLedgerScore(path, withAccidentals));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        views[withAccidentals ? 0 : 1] = document->ScoreView();
        views[withAccidentals ? 0 : 1]->resize(2400, 1800);
    }
    const auto ink = [](const QImage& image, int x, int y) { return InkInLedgerLinePixelsTest(image, x, y); };
    const std::vector<AccidentalLedgerCase> cases = AccidentalLedgerCases();
    for (const LedgerZoom& zoom : kZooms) {
        SCOPED_TRACE(std::to_string(zoom.percent) + " %");
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            views[i]->MakeCurrent();
            ViewCommands::ZoomTo(zoom.percent);
            views[i]->UpdateNow();
            images[i] = views[i]->GetSurface().Image().copy();
        }
        if (zoom.image) {
            QDir().mkpath(ZUNA_TEST_ARTIFACTS);
            images[0].save(QString(ZUNA_TEST_ARTIFACTS) + "/accidentals-" + (zoom.image + 1));
        }
        CZunaWinView* view = views[0];
        Page* page = view->GetPage();
        auto device = [view](int32_t h, int32_t v) { return PageToDevice(view, h, v); };
        std::vector<System*> systems;
        for (System* system : Children<PageSystemRel>(page))
            systems.push_back(system);
        ASSERT_EQ(systems.size(), 2u);
        const int space = device(0, ScoreBuilder::kLineSpace).y() - device(0, 0).y();
        for (size_t i = 0; i < cases.size(); ++i) {
            const AccidentalLedgerCase& c = cases[i];
            SCOPED_TRACE(std::string(c.name) + " at step " + std::to_string(c.step));
            System* system = systems.at(size_t(AccidentalLedgerSystem(i)));
            Measure* measure = Children<SystemMeasureRel>(system).Next();
            const int32_t top = system->GetTop() + ScoreBuilder::kViolinTop;
            const int32_t bottom = top + 4 * ScoreBuilder::kLineSpace;
            const int32_t lineY =
                c.step < 0 ? bottom + ScoreBuilder::kLineSpace : top - ScoreBuilder::kLineSpace;
            const int32_t noteY = bottom - (c.step - 1) * ScoreBuilder::kLineSpace / 2;
            const int32_t measureX = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
            const int32_t header =
                MeasureHeaderWidths::Header(view->GetPort(), measure, ScoreBuilder::kLineSpace);
            const int placeX =
                device(measureX + header + (measure->GetWidth() - header) * AccidentalLedgerX(i) / 1000, 0)
                    .x();
            int gap = 0;
            ASSERT_TRUE(AccidentalLedgerGap(ink, images[0], images[1], placeX, device(0, lineY).y(),
                                            device(0, noteY).y(), space, gap));
            EXPECT_GE(gap, 1);
        }
    }
}

TEST_F(ShellFixture, AnAccidentalStandsClearOfTheLedgerLineInPrint) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int dpi = gdi::Printer::kDotsPerInch;
    QImage pages[2];
    for (bool withAccidentals : {true, false}) {
        const QString name = withAccidentals ? "with" : "without";
        const QString path = folder.filePath(name + ".zun");
        ASSERT_TRUE(WriteAccidentalLedgerScore(path, withAccidentals));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        const QString pdf = folder.filePath(name + ".pdf");
        {
            auto printer = gdi::Printer::ToPdf(pdf);
            ASSERT_TRUE(printer->StartDoc("accidentals"));
            ASSERT_EQ(document->ScoreView()->PrintPages(*printer, 1, 1), 1);
            ASSERT_TRUE(printer->EndDoc());
        }
        // Rasterised by pdftoppm, a reader of PDF files independent of the program.
        const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" +
                                    pdf.toStdString() + "' '" + folder.filePath(name).toStdString() +
                                    "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "pdftoppm (poppler-utils) reads the PDF";
        pages[withAccidentals ? 0 : 1] = QImage(folder.filePath(name + ".png"));
        ASSERT_FALSE(pages[withAccidentals ? 0 : 1].isNull());
    }
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    pages[0].save(QString(ZUNA_TEST_ARTIFACTS) + "/printed-accidentals-300dpi.png");
    const auto ink = [](const QImage& page, int x, int y) {
        return page.valid(x, y) && qGray(page.pixel(x, y)) < kPrintPaper;
    };
    // The ledger lines of the page without accidentals: runs of ink one line
    // space beyond a staff's outer line, longer than a line space and a half
    // and shorter than four (the staff lines are the rows of ink longer than
    // ten line spaces).
    const QImage& without = pages[1];
    const int space = int(std::lround(double(ScoreBuilder::kLineSpace) * dpi / kPageUnitsPerInch));
    auto runRight = [&](int x, int y) {
        while (ink(without, x + 1, y))
            ++x;
        return x;
    };
    std::vector<bool> staffRow(size_t(without.height()), false);
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width() && !staffRow[size_t(y)]; ++x)
            if (ink(without, x, y)) {
                const int right = runRight(x, y);
                staffRow[size_t(y)] = right - x > 10 * space;
                x = right;
            }
    std::set<int> ledgerRows;
    for (int y = 1; y < without.height(); ++y)
        if (staffRow[size_t(y)] && !staffRow[size_t(y - 1)])
            for (int row : {y - space, y + space})
                if (row > 0 && row < without.height() && !staffRow[size_t(row)]) ledgerRows.insert(row);
    std::set<std::pair<int, int>> seen;
    int lines = 0;
    for (int row : ledgerRows)
        for (int x = 0; x < without.width(); ++x) {
            if (!ink(without, x, row)) continue;
            int left = x;
            while (ink(without, left - 1, row))
                --left;
            const int right = runRight(x, row);
            x = right;
            if (right - left < space * 3 / 2 || right - left > 4 * space ||
                !seen.insert({left, right}).second)
                continue;
            ++lines;
            int gap = 0;
            ASSERT_TRUE(
                AccidentalLedgerGap(ink, pages[0], without, (left + right) / 2, row, row, space, gap));
            EXPECT_GE(gap, 1) << "line at " << left << ", " << row;
        }
    EXPECT_EQ(lines, int(AccidentalLedgerCases().size()));
}
