#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "platform/gdi/Printer.h"
#include "port/FontList.h"
#include "port/FontPair.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/HangBound.h"
#include "support/ScoreFile.h"

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontDatabase>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <utility>

namespace {

// A started shell with a two-page piano score written to a file; printing
// goes into a PDF file of the same folder.
class PrintingTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        scorePath = folder.filePath("piano.zun");
        pdfPath = folder.filePath("piano.pdf");
        ASSERT_TRUE(WriteBuilderScore(scorePath, 2, 2, 4));
        CZunaWinView::SetPrintPathChooser([this] { return pdfPath; });
        FontList::Instance().Clear();
    }
    void TearDown() override {
        CZunaWinView::SetPrintPathChooser(nullptr);
        FontList::Instance().Clear();
        ShellFixture::TearDown();
    }
    CZunaWinView* OpenView() {
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(scorePath));
        return document ? document->ScoreView() : nullptr;
    }
    static int PdfPages(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return -1;
        return QString::fromLatin1(file.readAll()).count(QRegularExpression("/Type\\s*/Page(?!s)"));
    }

    QTemporaryDir folder;
    QString scorePath;
    QString pdfPath;
};

} // namespace

TEST_F(PrintingTest, PrintingWithoutAPrinterWritesEveryPageToThePdfFile) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    CZunaWinView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->PageCount(), 2);
    EXPECT_TRUE(app->ExecuteCommand(kCmdFilePrintDirect));
    EXPECT_EQ(PdfPages(pdfPath), 2);
    QFile::remove(pdfPath);
    EXPECT_TRUE(view->PrintDocument(true));
    EXPECT_EQ(PdfPages(pdfPath), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintingTest, ThePdfHoldsShapesAndTextNotPicturesOfPages) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    CZunaWinView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->PrintDocument(false));
    QFile file(pdfPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_FALSE(pdf.contains("/Subtype /Image")); // no page as a picture
    EXPECT_TRUE(pdf.contains("/Type /Font"));      // the staff names as text
    EXPECT_LT(pdf.size(), 200 * 1024);
}

TEST_F(PrintingTest, CancellingTheFileNamePrintsNothing) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    CZunaWinView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CZunaWinView::SetPrintPathChooser([] { return QString(); });
    EXPECT_FALSE(view->PrintDocument(false));
    EXPECT_FALSE(QFile::exists(pdfPath));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintingTest, AFileThatCannotBeWrittenIsReportedNotPrinted) {
    if (gdi::Printer::HasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    CZunaWinView* view = OpenView();
    ASSERT_NE(view, nullptr);
    pdfPath = folder.filePath("missing/folder/piano.pdf");
    EXPECT_FALSE(view->PrintDocument(false));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PrintingTest, ThePrintCommandsNeedADocument) {
    for (int command : {kCmdFilePrintSetup, kCmdFilePrint, kCmdFilePrintDirect, kCmdFilePrintPreview})
        EXPECT_FALSE(app->EvaluateCommand(command).enabled) << command;
    ASSERT_NE(OpenView(), nullptr);
    for (int command : {kCmdFilePrintSetup, kCmdFilePrint, kCmdFilePrintDirect, kCmdFilePrintPreview})
        EXPECT_TRUE(app->EvaluateCommand(command).enabled) << command;
}

TEST_F(PrintingTest, ThePreviewShowsEveryPage) {
    CZunaWinView* view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(app->ExecuteCommand(kCmdFilePrintPreview));
    QPrintPreviewDialog* preview = view->PrintPreview();
    ASSERT_NE(preview, nullptr);
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->updatePreview();
    EXPECT_EQ(pages->pageCount(), 2);
    preview->close();
}

// Runs the event loop until the condition holds or the hang bound passes;
// true when it holds.
template <typename Condition> bool EventLoopUntil(Condition condition) {
    QDeadlineTimer limit(kHangBound);
    while (!condition() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

// Counts the paint events a widget receives from the event loop.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(PrintingTest, ThePreviewIsPaintedByTheEventLoopWhateverThePageCount) {
    // The preview as a user sees it: shown at the size the command gives it and
    // painted by the event loop, on scores of one, two and many pages, from
    // both commands that open it.
    for (const int pageCount : {1, 2, 7}) {
        for (const int command : {kCmdFilePrintPreview, kCmdViewPreview}) {
            SCOPED_TRACE(testing::Message() << pageCount << " pages, command " << command);
            ASSERT_TRUE(WriteBuilderScore(scorePath, pageCount, 2, 4));
            CZunaWinView* view = OpenView();
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(app->ExecuteCommand(command));
            QPointer<QPrintPreviewDialog> preview = view->PrintPreview();
            ASSERT_FALSE(preview.isNull());
            auto* pages = preview->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            auto* area = pages->findChild<QAbstractScrollArea*>();
            ASSERT_NE(area, nullptr);
            PaintCounter counter(area->viewport());
            EXPECT_TRUE(preview->isVisible());
            EXPECT_GT(preview->width(), 0);
            EXPECT_TRUE(EventLoopUntil([&] { return counter.paints > 0; }));
            EXPECT_EQ(pages->pageCount(), pageCount);
            // Every further page scrolled into view and painted in turn.
            for (int page = 2; page <= pageCount; ++page) {
                pages->setCurrentPage(page);
                const int before = counter.paints;
                EXPECT_TRUE(EventLoopUntil([&] { return counter.paints > before; }));
            }
            preview->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(app->ExecuteCommand(kCmdFileClose));
        }
    }
}

TEST_F(PrintingTest, ApercuShowsWholePagesAsTheyPrint) {
    // The minuet, whose systems run from margin to margin.
    auto* document = static_cast<CZunaWinDoc*>(
        app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = document->ScoreView();
    ASSERT_NE(view, nullptr);
    const int16_t zoom = view->GetPort()->_zoomRatio;
    EXPECT_TRUE(app->ExecuteCommand(kCmdViewPreview));
    EXPECT_EQ(view->GetPort()->_zoomRatio, zoom); // the score window is left as it was
    QPrintPreviewDialog* preview = view->PrintPreview();
    ASSERT_NE(preview, nullptr);
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->updatePreview();
    EXPECT_EQ(pages->zoomMode(), QPrintPreviewWidget::FitInView);
    const QImage shot = pages->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shot.save(QString(ZUNA_TEST_ARTIFACTS) + "/print-preview.png"));
    // The page is the white of the picture; what is printed on it, its ink.
    QRect paper;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(255, 255, 255)) paper |= QRect(x, y, 1, 1);
    ASSERT_FALSE(paper.isEmpty());
    QRect ink;
    const QRect inside = paper.adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    // A whole page in view, upright, as large as the window allows...
    EXPECT_GT(paper.height(), shot.height() * 8 / 10);
    EXPECT_GT(paper.height(), paper.width());
    // ...with the music laid out over it as on paper: the staves reach
    // across most of the page's width.
    EXPECT_GT(ink.width(), paper.width() * 6 / 10) << "ink " << ink.width() << " of " << paper.width();
    preview->close();
}

TEST_F(PrintingTest, OpeningADocumentCollectsItsFacesOnce) {
    ASSERT_NE(OpenView(), nullptr);
    FontList& fonts = FontList::Instance();
    // A face the program brings maps to itself, any other is left to the
    // program's own choice ("?"), whatever the host has installed.
    for (const auto& [face, system] : {std::pair{"Courier New", "?"}, std::pair{"Brunatelo", "Brunatelo"}}) {
        ASSERT_TRUE(fonts.Contains(face)) << face;
        EXPECT_STREQ(fonts.Lookup(face), face) << face; // itself, or passed on unchanged
        for (FontPair* pair = fonts.First(); pair; pair = pair->next)
            if (std::strcmp(pair->docFontName, face) == 0) {
                EXPECT_STREQ(pair->sysFontName, system) << face;
            }
    }
    EXPECT_TRUE(QFontDatabase::families().contains("Brunatelo")); // the program's music font
    const int count = fonts.Count();
    fonts.CollectDocumentFonts();
    EXPECT_EQ(fonts.Count(), count);
    fonts.AddTextFont("Zuna Missing Face");
    EXPECT_EQ(fonts.Count(), count + 1);
    EXPECT_STREQ(fonts.First()->next ? fonts.Lookup("Zuna Missing Face") : "", "Zuna Missing Face");
}
