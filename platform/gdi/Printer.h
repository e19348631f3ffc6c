#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace gdi {

// A print job: pages drawn through a device context, on the system's default
// printer or, when none is installed, into a PDF file. Each page is drawn on a
// white surface of the printable area at the job's resolution and handed to
// the printer when the page ends, so that printing keeps the pixel rules of
// every other surface. Calls go StartDoc, then StartPage and EndPage for each
// page, then EndDoc.
class Printer {
public:
    // Resolution asked of the printer; the device context reports the one granted.
    static constexpr int kDotsPerInch = 300;

    // The default printer, or a PDF file at `pdfPath` when no printer is installed.
    static std::unique_ptr<Printer> ForDefault(const QString& pdfPath);
    static std::unique_ptr<Printer> ToPdf(const QString& pdfPath);
    // A job on a device someone else owns (a print preview's); it must outlive the job.
    static std::unique_ptr<Printer> OnDevice(QPrinter* device);
    // Whether the system has a default printer.
    static bool HasDefaultPrinter();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The device, for the print dialogs; its page layout is read again by StartDoc.
    QPrinter* Device() { return _printer; }

    // The PDF file printed into, or empty when printing on a printer.
    QString OutputFile() const;

    bool StartDoc(const QString& title);
    bool StartPage();
    bool EndPage();
    // Finishes the job; the output is complete when it answers true.
    bool EndDoc();

    // The context of the open page (draws nowhere outside a page).
    DeviceContext* Context() { return &_dc; }
    const QImage& PageImage() const { return _page; }
    // Pixels per inch across and down.
    int LogPixelsX() const;
    int LogPixelsY() const;
    // The printable area in pixels.
    int HorzRes() const { return _area.width(); }
    int VertRes() const { return _area.height(); }

private:
    Printer(QPrinter* device, std::unique_ptr<QPrinter> owned);
    void MeasureArea();

    std::unique_ptr<QPrinter> _owned;
    QPrinter* _printer;
    std::unique_ptr<QPainter> _painter;
    QSize _area;
    QImage _page;
    DeviceContext _dc;
    int _pages = 0;
    bool _pageOpen = false;
};

} // namespace gdi
