#include "platform/gdi/Printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace gdi {

Printer::Printer(QPrinter* device, std::unique_ptr<QPrinter> owned)
    : _owned(std::move(owned)), _printer(device) {
    _printer->setResolution(kDotsPerInch);
    MeasureArea();
}

void Printer::MeasureArea() {
    _area = _printer->pageLayout().paintRectPixels(_printer->resolution()).size();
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
    return _printer->outputFormat() == QPrinter::PdfFormat ? _printer->outputFileName() : QString();
}

int Printer::LogPixelsX() const {
    return _printer->logicalDpiX();
}

int Printer::LogPixelsY() const {
    return _printer->logicalDpiY();
}

bool Printer::StartDoc(const QString& title) {
    if (_painter) return false;
    _printer->setDocName(title);
    MeasureArea();
    _painter = std::make_unique<QPainter>();
    if (_painter->begin(_printer)) return true;
    _painter.reset();
    return false;
}

bool Printer::StartPage() {
    if (!_painter || _pageOpen) return false;
    if (_pages > 0 && !_printer->newPage()) return false;
    _page = QImage(_area, QImage::Format_RGB32);
    _page.fill(Qt::white);
    _dc = DeviceContext(&_page);
    _pageOpen = true;
    return true;
}

bool Printer::EndPage() {
    if (!_pageOpen) return false;
    _painter->drawImage(QPoint(0, 0), _page);
    _dc = DeviceContext();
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
