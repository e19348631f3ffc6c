// Printed lines keep the weight the screen gives them at actual size: the
// example minuet printed at 300 dpi has no staff line, ledger line, bar line,
// stem, slur or tie narrower than one screen pixel (three printer dots), and
// the circles of circled bar numbers are drawn as wide. The printed pages are
// kept as build/artifacts/printed-minuet-300dpi.png and
// printed-circled-numbers-300dpi.png.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "platform/gdi/Printer.h"

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The darkest grey that still counts as paper.
constexpr int kPaper = 250;
// Straight runs at least this long across (a fifth of an inch at 300 dpi)
// are lines: staff and ledger lines, slurs and ties.
constexpr int kLineRun = 60;
// Straight runs at least this long down are stems and bar lines: longer
// than the strokes of the letters, digits and accidentals of the page at
// 300 dpi (a sharp's are 56 dots), shorter than the minuet's stems.
constexpr int kStemRun = 60;
// The bar-number frame drawn as an ellipse.
constexpr int8_t kEllipseFrame = 2;

class PrintedLineWeightTest : public ShellFixture {
protected:
    CZunaWinDoc* OpenMinuet() {
        auto* document = static_cast<CZunaWinDoc*>(
            app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
        EXPECT_NE(document, nullptr);
        return document;
    }
    // The first page of the document printed on an image at the resolution.
    static QImage PrintedPage(CZunaWinDoc* document, int dpi) {
        QImage page(int(8.5 * dpi), 11 * dpi, QImage::Format_RGB32);
        auto printer = gdi::Printer::OnImage(&page, dpi);
        EXPECT_TRUE(printer->StartDoc("Menuet"));
        EXPECT_EQ(document->ScoreView()->PrintPages(*printer, 1, 1), 1);
        EXPECT_TRUE(printer->EndDoc());
        return page;
    }
    QImage PrintedMinuet(int dpi) {
        CZunaWinDoc* document = OpenMinuet();
        return document ? PrintedPage(document, dpi) : QImage();
    }
    static bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < kPaper; }
    // For every pixel, the lengths of the ink runs through it across and down
    // (0 on paper).
    struct Runs {
        std::vector<std::vector<int>> across, down;
    };
    static Runs RunsOf(const QImage& image) {
        const int height = image.height(), width = image.width();
        Runs runs{std::vector<std::vector<int>>(height, std::vector<int>(width)),
                  std::vector<std::vector<int>>(height, std::vector<int>(width))};
        std::vector<std::vector<bool>> ink(height, std::vector<bool>(width));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ink[y][x] = Ink(image, x, y);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width;) {
                int end = x;
                while (end < width && ink[y][end])
                    ++end;
                for (int i = x; i < end; ++i)
                    runs.across[y][i] = end - x;
                x = end == x ? x + 1 : end;
            }
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height;) {
                int end = y;
                while (end < height && ink[end][x])
                    ++end;
                for (int i = y; i < end; ++i)
                    runs.down[i][x] = end - y;
                y = end == y ? y + 1 : end;
            }
        return runs;
    }
    // The pixels of long runs across that are fewer than `least` pixels high,
    // and the middles of long runs down that are fewer than `least` wide
    // there (a stem's end may meet a beam's corner): the pixels of lines
    // thinner than `least`.
    static std::vector<QPoint> ThinLinePixels(const Runs& runs, int least) {
        std::vector<QPoint> thin;
        for (size_t y = 0; y < runs.across.size(); ++y)
            for (size_t x = 0; x < runs.across[y].size(); ++x) {
                const int h = runs.across[y][x], v = runs.down[y][x];
                if (h >= kLineRun && v < least) thin.push_back(QPoint(int(x), int(y)));
            }
        const size_t height = runs.down.size(), width = height ? runs.down[0].size() : 0;
        for (size_t x = 0; x < width; ++x)
            for (size_t y = 0; y < height;) {
                const int v = runs.down[y][x];
                if (v == 0) {
                    ++y;
                    continue;
                }
                const size_t middle = y + size_t(v) / 2;
                if (v >= kStemRun && runs.across[middle][x] < least)
                    thin.push_back(QPoint(int(x), int(middle)));
                y += size_t(v);
            }
        return thin;
    }
};

} // namespace

TEST_F(PrintedLineWeightTest, EveryPrintedLineIsAtLeastAScreenPixelWide) {
    const int dpi = gdi::Printer::kDotsPerInch;
    const QImage page = PrintedMinuet(dpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(QString(ZUNA_TEST_ARTIFACTS) + "/printed-minuet-300dpi.png"));
    const int least = int(std::lround(double(dpi) / gdi::Printer::kScreenDotsPerInch));
    ASSERT_EQ(least, 3);
    const Runs runs = RunsOf(page);
    // The page has lines at all, and none of them is thinner than a screen pixel.
    EXPECT_GT(ThinLinePixels(runs, kLineRun).size(), 10000u);
    const std::vector<QPoint> thin = ThinLinePixels(runs, least);
    for (size_t i = 0; i < thin.size() && i < 10; ++i)
        ADD_FAILURE() << "thin line at " << thin[i].x() << "," << thin[i].y() << ": "
                      << runs.across[thin[i].y()][thin[i].x()] << " across, "
                      << runs.down[thin[i].y()][thin[i].x()] << " down";
}

TEST_F(PrintedLineWeightTest, CircledBarNumbersPrintAtLeastAScreenPixelWide) {
    const int dpi = gdi::Printer::kDotsPerInch;
    const int least = int(std::lround(double(dpi) / gdi::Printer::kScreenDotsPerInch));
    CZunaWinDoc* document = OpenMinuet();
    ASSERT_NE(document, nullptr);
    const QImage plain = PrintedPage(document, dpi);
    const int8_t frame = gMeasureDrawing.frame;
    gMeasureDrawing.frame = kEllipseFrame;
    const QImage circled = PrintedPage(document, dpi);
    gMeasureDrawing.frame = frame;
    EXPECT_TRUE(circled.save(QString(ZUNA_TEST_ARTIFACTS) + "/printed-circled-numbers-300dpi.png"));
    // The circles: ink that only the circled page has.
    QImage circles(circled.size(), QImage::Format_RGB32);
    circles.fill(Qt::white);
    for (int y = 0; y < circled.height(); ++y)
        for (int x = 0; x < circled.width(); ++x)
            if (Ink(circled, x, y) && !Ink(plain, x, y)) circles.setPixel(x, y, qRgb(0, 0, 0));
    const Runs runs = RunsOf(circles);
    // A curve as wide as a screen pixel is at least that wide across or down
    // at each of its pixels but where ink of the plain page cuts it (about
    // one in seventeen at the printed scale); a hairline is one dot wide at
    // nearly all of them.
    size_t inked = 0, thin = 0;
    for (size_t y = 0; y < runs.across.size(); ++y)
        for (size_t x = 0; x < runs.across[y].size(); ++x) {
            if (runs.across[y][x] == 0) continue;
            ++inked;
            if (std::min(runs.across[y][x], runs.down[y][x]) < least) ++thin;
        }
    ASSERT_GT(inked, 1000u); // the page has circles at all
    EXPECT_LT(thin * 10, inked) << thin << " of " << inked << " pixels of the circles are thinner than "
                                << least;
}
