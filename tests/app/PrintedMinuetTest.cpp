// The example minuet printed to a PDF file through the printed-page walk,
// kept beside its first screen page (build/artifacts/minuet-printed.pdf and
// minuet-screen-page.png) to be looked at side by side, and measured on the
// paper by poppler's tools, readers of PDF files independent of the program;
// and printed the same whether or not its page was shown on the screen first.
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "platform/gdi/Printer.h"
#include "port/WinPrinter.h"
#include "resources/CommandIds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace {

// Points in an inch, the unit of a PDF page's size.
constexpr double kPointsPerInch = 72.0;
// The resolution the page is read back at, and how far (in its dots) a
// printed length may be from the one the page units give: the line's square
// caps and the rounding of its two ends (the scale of a page printed at 95 %
// of its size is 36 dots off).
constexpr int kReadDotsPerInch = 100;
constexpr int kDotTolerance = 6;
// How far the paper may be from the document's page, in inches: A4 in whole
// points against A4 in page units.
constexpr double kPaperTolerance = 0.05;
// The darkest grey that still counts as paper.
constexpr int kPaperGrey = 128;

// Runs a tool of poppler-utils through the shell, as the other readers of
// printed files in the tests run; true when it succeeded, with its standard
// output in `output`.
bool RunTool(const QString& command, const QString& folder, QString* output = nullptr) {
    const QString out = QDir(folder).filePath("tool-output.txt");
    const std::string line = (command + " > '" + out + "' 2>&1").toStdString();
    if (std::system(line.c_str()) != 0) return false;
    QFile file(out);
    if (output && file.open(QIODevice::ReadOnly)) *output = QString::fromUtf8(file.readAll());
    return true;
}

// The longest run of ink across any row of the picture, in dots.
int LongestRunAcross(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < kPaperGrey ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The smallest rectangle around the ink of the picture.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < kPaperGrey) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The first page of the PDF file read back as a picture at kReadDotsPerInch.
QImage ReadPrintedPage(const QString& pdf, const QString& folder) {
    const QString picture = QDir(folder).filePath("page");
    EXPECT_TRUE(RunTool(QString("pdftoppm -r %1 -png -singlefile -f 1 -l 1 '%2' '%3'")
                            .arg(kReadDotsPerInch)
                            .arg(pdf, picture),
                        folder))
        << "pdftoppm (poppler-utils) reads the PDF";
    return QImage(picture + ".png");
}

} // namespace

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
    // Printed into a folder of its own: the same test run with other fonts at
    // the same time keeps its own file; the artifact is a copy.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("minuet-printed.pdf");
    CZunaWinView* view = OpenShownScore(QString::fromUtf8(kPrintedMinuet));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/minuet-screen-page.png"));
    CZunaWinView::SetPrintPathChooser([pdf] { return pdf; });
    EXPECT_TRUE(view->PrintDocument(false));
    CZunaWinView::SetPrintPathChooser(nullptr);
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(messages.empty());
    const QString kept = QString(ZUNA_TEST_ARTIFACTS) + "/minuet-printed.pdf";
    QFile::remove(kept);
    QFile::copy(pdf, kept);
}

// Printed by the "Imprimer" command into a PDF file: the paper is the
// document's A4 page, and what is printed on it has the size the page units
// give at 1440 to the inch, the unit of the document's page sizes; the first
// system's staff lines, the longest lines of the page, measure on paper what
// the system's width says.
TEST_F(ShellFixture, APrintedPageOfTheDocumentsPaperSizeFillsThatPaper) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("minuet.pdf");
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    CZunaWinView::SetPrintPathChooser([pdf] { return pdf; });
    EXPECT_TRUE(RunCommand(kCmdFilePrintDirect));
    CZunaWinView::SetPrintPathChooser(nullptr);
    ASSERT_TRUE(QFile::exists(pdf));

    QString info;
    ASSERT_TRUE(RunTool("pdfinfo -f 1 -l 1 '" + pdf + "'", folder.path(), &info))
        << "pdfinfo (poppler-utils) reads the PDF";
    const QRegularExpressionMatch size =
        QRegularExpression(R"(Page\s+1 size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    const double pageWidth = double(Document::_pageWidth) / WinPrinter::kPageUnitsPerInch;
    const double pageHeight = double(Document::_pageHeight) / WinPrinter::kPageUnitsPerInch;
    EXPECT_NEAR(size.captured(1).toDouble() / kPointsPerInch, pageWidth, kPaperTolerance);
    EXPECT_NEAR(size.captured(2).toDouble() / kPointsPerInch, pageHeight, kPaperTolerance);

    const QImage page = ReadPrintedPage(pdf, folder.path());
    ASSERT_FALSE(page.isNull());
    const System* first = Children<PageSystemRel>(view->GetPage()).Next();
    ASSERT_NE(first, nullptr);
    const int expected = first->GetWidth() * kReadDotsPerInch / WinPrinter::kPageUnitsPerInch;
    EXPECT_NEAR(LongestRunAcross(page), expected, kDotTolerance);
}

// Printed by "Imprimer" into a PDF file, the page stands on the paper where
// its margins put it: the ink's edges lie where they lie on a page drawn with
// its corner at the paper's corner, not moved by the margins of the area a
// printer reaches, and nothing near the paper's edges is cut.
TEST_F(ShellFixture, ThePrintedPageStandsOnThePaperWhereItsMarginsPutIt) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("minuet.pdf");
    CZunaWinView* view = OpenShownScore(QString::fromUtf8(kPrintedMinuet));
    ASSERT_NE(view, nullptr);
    CZunaWinView::SetPrintPathChooser([pdf] { return pdf; });
    EXPECT_TRUE(RunCommand(kCmdFilePrintDirect));
    CZunaWinView::SetPrintPathChooser(nullptr);
    const QImage printed = ReadPrintedPage(pdf, folder.path());
    ASSERT_FALSE(printed.isNull());

    QImage paper(printed.size(), QImage::Format_RGB32);
    {
        auto printer = gdi::Printer::OnImage(&paper, kReadDotsPerInch);
        ASSERT_TRUE(printer->StartDoc("Menuet"));
        ASSERT_EQ(view->PrintPages(*printer, 1, 1), 1);
        ASSERT_TRUE(printer->EndDoc());
    }
    const QRect expected = InkBounds(paper);
    const QRect ink = InkBounds(printed);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_NEAR(ink.left(), expected.left(), kDotTolerance) << "the left margin";
    EXPECT_NEAR(ink.top(), expected.top(), kDotTolerance) << "the top margin";
    EXPECT_NEAR(ink.right(), expected.right(), kDotTolerance) << "the right margin";
    EXPECT_NEAR(ink.bottom(), expected.bottom(), kDotTolerance) << "the bottom margin";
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
