// The example minuet printed to a PDF file through the printed-page walk,
// kept beside its first screen page (build/artifacts/minuet-printed.pdf and
// minuet-screen-page.png) to be looked at side by side; and printed the same
// whether or not its page was shown on the screen first.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "platform/gdi/Printer.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

constexpr const char* kPrintedMinuet = ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun";

// The first page of the document printed on a letter-size image at 300 dpi.
QImage PrintedMinuetFirstPage(CZunaWinDoc* document) {
    constexpr int kDotsPerInch = 300;
    QImage page(int(8.5 * kDotsPerInch), 11 * kDotsPerInch, QImage::Format_RGB32);
    auto printer = gdi::Printer::OnImage(&page, kDotsPerInch);
    EXPECT_TRUE(printer->StartDoc("Menuet"));
    EXPECT_EQ(document->ScoreView()->PrintPages(*printer, 1, 1), 1);
    EXPECT_TRUE(printer->EndDoc());
    return page;
}

// The dots that differ between two pictures of the same size.
int DifferingPrintedDots(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

TEST_F(ShellFixture, TheMinuetIsPrintedToAPdfKeptBesideItsScreenPage) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    const QString pdf = QString(ZUNA_TEST_ARTIFACTS) + "/minuet-printed.pdf";
    QFile::remove(pdf);
    CZunaWinView* view = OpenShownScore(QString::fromUtf8(kPrintedMinuet));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/minuet-screen-page.png"));
    CZunaWinView::SetPrintPathChooser([pdf] { return pdf; });
    EXPECT_TRUE(view->PrintDocument(false));
    CZunaWinView::SetPrintPathChooser(nullptr);
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(messages.empty());
}

// Printed straight after opening (as "zuna -p" prints), and again once the
// page has been drawn in its window: the same dots, braces and staff names
// included.
TEST_F(ShellFixture, TheMinuetPrintsTheSameWhetherOrNotItsPageWasShownFirst) {
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(QString::fromUtf8(kPrintedMinuet)));
    ASSERT_NE(document, nullptr);
    const QImage unseen = PrintedMinuetFirstPage(document);
    CZunaWinView* view = document->ScoreView();
    view->resize(700, 900);
    view->UpdateNow();
    QCoreApplication::processEvents();
    const QImage seen = PrintedMinuetFirstPage(document);
    ASSERT_EQ(unseen.size(), seen.size());
    EXPECT_EQ(DifferingPrintedDots(unseen, seen), 0);
    EXPECT_FALSE(document->IsModified()) << "printing changes nothing";
}
