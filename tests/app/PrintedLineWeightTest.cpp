// Printed lines keep the weight the screen gives them at actual size: the
// example minuet printed at 300 dpi has no staff line, ledger line, bar line,
// slur or tie narrower than one screen pixel (three printer dots). The
// printed page is kept as build/artifacts/printed-minuet-300dpi.png.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "platform/gdi/Printer.h"

#include <QImage>
#include <QPoint>

#include <cmath>
#include <vector>

namespace {

// The darkest grey that still counts as paper.
constexpr int kPaper = 250;
// Straight runs at least this long across (a fifth of an inch at 300 dpi)
// are lines: staff and ledger lines, slurs and ties.
constexpr int kLineRun = 60;
// Straight runs at least this long down are bar lines: a staff's height at
// 300 dpi, taller than the minuet's stems.
constexpr int kBarLineRun = 82;

class PrintedLineWeightTest : public ShellFixture {
protected:
    // The first page of the minuet printed on an image at the resolution.
    QImage PrintedMinuet(int dpi) {
        auto* document = static_cast<CZunaWinDoc*>(
            app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
        EXPECT_NE(document, nullptr);
        if (!document) return {};
        QImage page(int(8.5 * dpi), 11 * dpi, QImage::Format_RGB32);
        auto printer = gdi::Printer::OnImage(&page, dpi);
        EXPECT_TRUE(printer->StartDoc("Menuet"));
        EXPECT_EQ(document->ScoreView()->PrintPages(*printer, 1, 1), 1);
        EXPECT_TRUE(printer->EndDoc());
        return page;
    }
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
                ink[y][x] = qGray(image.pixel(x, y)) < kPaper;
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
    // and of long runs down fewer than `least` wide: the pixels of lines
    // thinner than `least`.
    static std::vector<QPoint> ThinLinePixels(const Runs& runs, int least) {
        std::vector<QPoint> thin;
        for (size_t y = 0; y < runs.across.size(); ++y)
            for (size_t x = 0; x < runs.across[y].size(); ++x) {
                const int h = runs.across[y][x], v = runs.down[y][x];
                if (h == 0) continue;
                if ((h >= kLineRun && v < least) || (v >= kBarLineRun && h < least))
                    thin.push_back(QPoint(int(x), int(y)));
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
