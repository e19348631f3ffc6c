#include "platform/gdi/Printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace gdi {

Printer::Printer(QPrinter* device, std::unique_ptr<QPrinter> owned)
    : _owned(std::move(owned)), _printer(device) {
    _printer->setResolution(kDotsPerInch);
    MeasureArea();
}

Printer::Printer(QImage* page, int dotsPerInch) : _image(page), _imageDotsPerInch(dotsPerInch) {
    MeasureArea();
}

void Printer::MeasureArea() {
    _area = _printer ? _printer->pageLayout().fullRectPixels(_printer->resolution()).size() : _image->size();
}

std::unique_ptr<Printer> Printer::OnImage(QImage* page, int dotsPerInch) {
    return std::unique_ptr<Printer>(new Printer(page, dotsPerInch));
}

bool Printer::HasDefaultPrinter() {
    return !QPrinterInfo::defaultPrinter().isNull();
}

std::unique_ptr<Printer> Printer::OnDevice(QPrinter* device) {
    return std::unique_ptr<Printer>(new Printer(device, nullptr));
}

Printer::~Printer() {
    if (_painter && _painter->isActive()) _painter->end();
}

std::unique_ptr<Printer> Printer::ForDefault(const QString& pdfPath) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return ToPdf(pdfPath);
    auto printer = std::make_unique<QPrinter>(info);
    QPrinter* device = printer.get();
    return std::unique_ptr<Printer>(new Printer(device, std::move(printer)));
}

std::unique_ptr<Printer> Printer::ToPdf(const QString& pdfPath) {
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath);
    QPrinter* device = printer.get();
    return std::unique_ptr<Printer>(new Printer(device, std::move(printer)));
}

QString Printer::OutputFile() const {
    return _printer && _printer->outputFormat() == QPrinter::PdfFormat ? _printer->outputFileName()
                                                                       : QString();
}

int Printer::LogPixelsX() const {
    return _printer ? _printer->logicalDpiX() : _imageDotsPerInch;
}

int Printer::LogPixelsY() const {
    return _printer ? _printer->logicalDpiY() : _imageDotsPerInch;
}

bool Printer::StartDoc(const QString& title) {
    if (_painter) return false;
    if (_printer) {
        _printer->setDocName(title);
        // The page is drawn in the paper's own coordinates: its origin the
        // paper's corner, not the corner of the area the printer can reach,
        // so that the margins print where the page puts them.
        _printer->setFullPage(true);
    }
    MeasureArea();
    _painter = std::make_unique<QPainter>();
    const bool begun = _printer ? _painter->begin(_printer) : _painter->begin(_image);
    if (begun) return true;
    _painter.reset();
    return false;
}

bool Printer::StartPage() {
    if (!_painter || _pageOpen) return false;
    if (_pages > 0 && _printer && !_printer->newPage()) return false;
    if (_image) _painter->fillRect(QRect(QPoint(0, 0), _area), Qt::white);
    _dc = DeviceContext();
    // The page's context is the painter's only user: what it sets stays for
    // its next call, until the page ends and the painter is put back.
    _painter->save();
    _dc.SetPainter(_painter.get());
    _dc.SetSolePainterUser(true);
    // The painter's origin is the paper's corner (StartDoc): the device is the whole sheet.
    _dc.SetDeviceBounds(QRect(QPoint(0, 0), _area));
    _dc.SetVectorDevice(_printer != nullptr);
    _dc.SetLeastLineWidth(int(std::lround(double(LogPixelsX()) / kScreenDotsPerInch)));
    _pageOpen = true;
    return true;
}

bool Printer::EndPage() {
    if (!_pageOpen) return false;
    _dc.FlushGathered();
    _dc = DeviceContext();
    _painter->restore();
    _pageOpen = false;
    ++_pages;
    return true;
}

bool Printer::EndDoc() {
    if (!_painter) return false;
    if (_pageOpen) EndPage();
    const bool done = _painter->end();
    _painter.reset();
    return done;
}

} // namespace gdi
