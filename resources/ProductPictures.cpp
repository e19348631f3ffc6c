#include "resources/ProductPictures.h"

#include "platform/ui/ResourceImages.h"

#include <QFont>
#include <QImage>
#include <QPainter>

const char* const kEditionLabel = "Edition Linux 32 bits";

namespace {

const QColor kPaper(250, 246, 236);
const QColor kProductPicturesInk(40, 36, 60);

// Five staff lines across the picture, as a music editor's emblem.
void DrawStaff(QPainter& painter, const QRect& area) {
    painter.setPen(QPen(kProductPicturesInk, 1));
    const int gap = area.height() / 6;
    for (int line = 1; line <= 5; ++line)
        painter.drawLine(area.left(), area.top() + line * gap, area.right(), area.top() + line * gap);
}

QImage Picture(QSize size, const QString& title, const QStringList& lines, bool staff) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (staff) DrawStaff(painter, QRect(16, size.height() / 2, size.width() - 32, size.height() / 3));
    painter.setPen(kProductPicturesInk);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(std::max(12, size.height() / 5));
    font.setBold(true);
    painter.setFont(font);
    const int titleHeight = title.isEmpty() ? 0 : size.height() / 3;
    if (!title.isEmpty()) painter.drawText(QRect(0, 8, size.width(), titleHeight), Qt::AlignCenter, title);
    font.setPixelSize(std::max(10, size.height() / 14));
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(12, titleHeight + 8, size.width() - 24, size.height() - titleHeight - 16),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.join(QLatin1Char('\n')));
    return image;
}

} // namespace

void RegisterProductPictures() {
    using ui::ResourceImages;
    ResourceImages::RegisterImage(620, Picture(QSize(600, 290), QStringLiteral("Zuna"),
                                               {QStringLiteral("Ecriture et gravure musicale")}, true));
    ResourceImages::RegisterImage(621, Picture(QSize(270, 150), QStringLiteral("Zuna"), {}, true));
    ResourceImages::RegisterImage(
        624, Picture(QSize(270, 80), QString(),
                     {QString::fromUtf8(kEditionLabel), QStringLiteral("Velmarossa")}, false));
    ResourceImages::RegisterImage(
        622, Picture(QSize(270, 230), QStringLiteral("Credits"),
                     {QStringLiteral("Polices musicales : Emmentaler (LilyPond)"),
                      QStringLiteral("Interface : Qt"), QStringLiteral("Synthèse MIDI : FluidSynth")},
                     false));
    ResourceImages::RegisterImage(
        623, Picture(QSize(270, 230), QStringLiteral("Droits"),
                     {QStringLiteral("Zuna et ses documents .zun"),
                      QStringLiteral("Les polices musicales sont dérivées d'Emmentaler, sous licence OFL.")},
                     false));
}
