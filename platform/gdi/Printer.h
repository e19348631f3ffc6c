#pragma once

#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace gdi {

// A print job: pages drawn through a device context, on the system's default
// printer or, when none is installed, into a PDF file. The context draws on
// the printer's own paint device, so that lines, glyphs and texts reach it as
// shapes and text (sharp at any size, searchable in a PDF) rather than as a
// picture of pixels. A job on an image draws with the pixel rules of every
// other surface instead, to see what a page holds. Calls go StartDoc, then
// StartPage and EndPage for each page, then EndDoc.
class Printer {
public:
    // Resolution asked of the printer; the device context reports the one granted.
    static constexpr int kDotsPerInch = 300;
    // The screen's pixels per inch at actual size: the narrowest line a page
    // shows on the screen is one of them wide, and prints no narrower.
    static constexpr int kScreenDotsPerInch = 96;

    // The default printer, or a PDF file at `pdfPath` when no printer is installed.
    static std::unique_ptr<Printer> ForDefault(const QString& pdfPath);
    static std::unique_ptr<Printer> ToPdf(const QString& pdfPath);
    // A job on a device someone else owns (a print preview's); it must outlive the job.
    static std::unique_ptr<Printer> OnDevice(QPrinter* device);
    // A job whose every page is drawn on the caller's image (white at each
    // page's start) at the given resolution; the image must outlive the job.
    static std::unique_ptr<Printer> OnImage(QImage* page, int dotsPerInch);
    // Whether the system has a default printer.
    static bool HasDefaultPrinter();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The device, for the print dialogs; its page layout is read again by
    // StartDoc. Null for a job on an image.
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
    // Pixels per inch across and down.
    int LogPixelsX() const;
    int LogPixelsY() const;
    // The printable area in pixels.
    int HorzRes() const { return _area.width(); }
    int VertRes() const { return _area.height(); }

private:
    Printer(QPrinter* device, std::unique_ptr<QPrinter> owned);
    Printer(QImage* page, int dotsPerInch);
    void MeasureArea();

    std::unique_ptr<QPrinter> _owned;
    QPrinter* _printer = nullptr;
    QImage* _image = nullptr;
    int _imageDotsPerInch = 0;
    std::unique_ptr<QPainter> _painter;
    QSize _area;
    DeviceContext _dc;
    int _pages = 0;
    bool _pageOpen = false;
};

} // namespace gdi
