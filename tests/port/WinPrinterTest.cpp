#include "port/WinPrinter.h"
#include "platform/gdi/Printer.h"
#include "support/TestApplication.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {
// The number of page objects of a PDF file ("/Type /Page", not "/Pages").
int PdfPageCount(const QByteArray& pdf) {
    int count = 0;
    auto pages = QRegularExpression("/Type\\s*/Page(?!s)").globalMatch(QString::fromLatin1(pdf));
    while (pages.hasNext()) {
        pages.next();
        ++count;
    }
    return count;
}

// The streams of a PDF file (its pages' descriptions among them), each one
// inflated that is compressed.
QByteArray PdfContents(const QByteArray& pdf) {
    QByteArray contents;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        at += qsizetype(sizeof "stream\n") - 1;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0) break;
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        if (pdf.mid(dictionary, at - dictionary).indexOf("/FlateDecode") < 0) {
            contents += pdf.mid(at, end - at);
            at = end;
            continue;
        }
        // qUncompress reads the inflated size first; it only needs to be large enough.
        QByteArray sized(4, 0);
        qToBigEndian<quint32>(1u << 20, sized.data());
        contents += qUncompress(sized + pdf.mid(at, end - at));
        at = end + qsizetype(sizeof "endstream") - 1;
    }
    return contents;
}
} // namespace

// A tie printed (as TieValue draws one on a printer: two curves recorded
// into one closed outline and filled) reaches the PDF file as its two
// curves, not as the many short lines of their flattened outline.
TEST(WinPrinter, APrintedTieIsWrittenAsItsCurves) {
    TestApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("tie.pdf");
    auto printer = gdi::Printer::ToPdf(path);
    ASSERT_TRUE(printer->StartDoc("Liaison"));
    ASSERT_TRUE(printer->StartPage());
    WinPrinter port(printer->Context(), WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator,
                    printer->LogPixelsX(), printer->LogPixelsY());
    port.SetHDC(printer->Context());
    constexpr int32_t kInch = WinPrinter::kPageUnitsPerInch;
    GraphicPath* outline = port.OpenPath();
    port.DrawBezier(kInch, 2 * kInch, kInch + kInch / 4, 2 * kInch - kInch / 4, 2 * kInch - kInch / 4,
                    2 * kInch - kInch / 4, 2 * kInch, 2 * kInch);
    port.DrawBezier(2 * kInch, 2 * kInch, 2 * kInch - kInch / 4, 2 * kInch - kInch / 5, kInch + kInch / 4,
                    2 * kInch - kInch / 5, kInch, 2 * kInch);
    port.ClosePath();
    port.FillPath(outline);
    port.DisposePath(outline);
    ASSERT_TRUE(printer->EndPage());
    ASSERT_TRUE(printer->EndDoc());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = PdfContents(file.readAll());
    ASSERT_FALSE(contents.isEmpty());
    EXPECT_EQ(contents.count(" c\n"), 2) << contents.toStdString();
    EXPECT_EQ(contents.count(" l\n"), 0) << contents.toStdString();
}

// At the printer port's own zoom, 1440 page units make one inch at the
// printer's resolution, whatever that is; with no printer the pages go to a
// PDF file.
TEST(WinPrinter, PrintsPagesAtOneInchPer1440UnitsIntoAPdfFile) {
    TestApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("score.pdf");
    auto printer = gdi::Printer::ToPdf(path);
    EXPECT_EQ(printer->OutputFile(), path);
    ASSERT_TRUE(printer->StartDoc("Partition"));
    const int dpi = printer->LogPixelsX();
    EXPECT_EQ(dpi, gdi::Printer::kDotsPerInch);
    EXPECT_GT(printer->HorzRes(), 7 * dpi); // A4 or Letter less the margins
    EXPECT_GT(printer->VertRes(), 9 * dpi);

    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(printer->StartPage());
        WinPrinter port(printer->Context(), WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator,
                        printer->LogPixelsX(), printer->LogPixelsY());
        EXPECT_EQ(port.PrinterContext(), printer->Context());
        port.SetHDC(printer->Context());
        EXPECT_EQ(port._zoomRatio, GraphicPort::kNewPortZoom);
        int32_t inch = WinPrinter::kPageUnitsPerInch;
        port.ScaleToDevice(inch);
        EXPECT_EQ(inch, dpi);
        PortColor black = 0;
        constexpr int32_t kInch = WinPrinter::kPageUnitsPerInch;
        port.FillRect(kInch, kInch, 2 * kInch, kInch + kInch / 10, &black, true);
        ASSERT_TRUE(printer->EndPage());
    }
    ASSERT_TRUE(printer->EndDoc());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

// What a printer receives, drawn on an image at the printer's resolution: the
// page units fall on the printer's pixels at 1440 to the inch.
TEST(WinPrinter, PageUnitsFallOnThePrintersPixelsAt1440ToTheInch) {
    TestApplication();
    const int dpi = gdi::Printer::kDotsPerInch;
    QImage page(3 * dpi, 3 * dpi, QImage::Format_RGB32);
    auto printer = gdi::Printer::OnImage(&page, dpi);
    EXPECT_EQ(printer->Device(), nullptr);
    EXPECT_EQ(printer->HorzRes(), 3 * dpi);
    ASSERT_TRUE(printer->StartDoc("Partition"));
    ASSERT_TRUE(printer->StartPage());
    {
        WinPrinter port(printer->Context(), WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator,
                        printer->LogPixelsX(), printer->LogPixelsY());
        port.SetHDC(printer->Context());
        PortColor black = 0;
        constexpr int32_t kInch = WinPrinter::kPageUnitsPerInch;
        port.FillRect(kInch, kInch, 2 * kInch, kInch + kInch / 10, &black, true);
    }
    ASSERT_TRUE(printer->EndPage());
    ASSERT_TRUE(printer->EndDoc());
    EXPECT_EQ(page.pixel(dpi, dpi), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(2 * dpi - 1, dpi), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(2 * dpi, dpi), qRgb(255, 255, 255)) << "exactly one inch wide";
    EXPECT_EQ(page.pixel(dpi - 1, dpi), qRgb(255, 255, 255));
}
