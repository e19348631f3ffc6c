// The example minuet printed to a PDF file through the printed-page walk,
// kept beside its first screen page (build/artifacts/minuet-printed.pdf and
// minuet-screen-page.png) to be looked at side by side.
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "platform/gdi/Printer.h"

#include <QDir>
#include <QFile>
#include <QImage>

TEST_F(ShellFixture, TheMinuetIsPrintedToAPdfKeptBesideItsScreenPage) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    const QString pdf = QString(ZUNA_TEST_ARTIFACTS) + "/minuet-printed.pdf";
    QFile::remove(pdf);
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/minuet-screen-page.png"));
    CZunaWinView::SetPrintPathChooser([pdf] { return pdf; });
    EXPECT_TRUE(view->PrintDocument(false));
    CZunaWinView::SetPrintPathChooser(nullptr);
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(messages.empty());
}
