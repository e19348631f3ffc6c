/*
 * Paints the product's raster pictures with QPainter and hands them to the image resources under
 * fixed numbers, and draws the square emblems from recipe text. The two paths are separate:
 * RegisterProductPictures walks a list painted on first use and kept for the run, while
 * ProductIcon renders a new image at each call. The list is built inside a function, not as a
 * namespace-level object, because drawing text needs the application object to exist first.
 */
#include "resources/ProductPictures.h"

#include "platform/ui/ResourceImages.h"
#include "resources/PictureRecipe.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <utility>
#include <vector>

const char* const kEditionLabel = "Edition Linux 32 bits";

namespace {

const QColor kPaper(250, 246, 236);
const QColor kProductPicturesInk(40, 36, 60);

// Five staff lines across the picture, as a music editor's emblem.
void DrawStaff(QPainter& painter, const QRect& area) {
    painter.setPen(QPen(kProductPicturesInk, 1));
    // A sixth of the height leaves one gap above the first line and about one below the fifth. The
    // 290-pixel splash gives an area 96 high from y 145, so the gap is 16 and the lines fall at
    // 161 to 225.
    const int gap = area.height() / 6;
    for (int line = 1; line <= 5; ++line)
        painter.drawLine(area.left(), area.top() + line * gap, area.right(), area.top() + line * gap);
}

QImage Picture(QSize size, const QString& title, const QStringList& lines, bool staff) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The staff comes before the texts, so that letters crossing it stay on top.
    if (staff) DrawStaff(painter, QRect(16, size.height() / 2, size.width() - 32, size.height() / 3));
    painter.setPen(kProductPicturesInk);
    QFont font(QStringLiteral("Serif"));
    // The floor keeps small pictures readable. A height of 290 gives a title of 58 pixels and
    // lines of 20; a height of 80 would give lines of 5, which the floor of 10 below replaces.
    font.setPixelSize(std::max(12, size.height() / 5));
    font.setBold(true);
    painter.setFont(font);
    const int titleHeight = title.isEmpty() ? 0 : size.height() / 3;
    if (!title.isEmpty()) painter.drawText(QRect(0, 8, size.width(), titleHeight), Qt::AlignCenter, title);
    font.setPixelSize(std::max(10, size.height() / 14));
    font.setBold(false);
    // The painter holds its own copy of the font, so the changed size and weight take effect only
    // when it is set again.
    painter.setFont(font);
    // Without a title the lines start at y 8. With one, at a height of 230, the title takes 76,
    // the lines start at 84 and have 138, which leaves 8 pixels at the bottom.
    painter.drawText(QRect(12, titleHeight + 8, size.width() - 24, size.height() - titleHeight - 16),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.join(QLatin1Char('\n')));
    return image;
}

// The emblem in a frame of eight line spaces (hundredths of a line space): the
// paper, then the staff with the clef on its G line and notes. The
// application's paper fills the frame and carries a quarter and an eighth; a
// document's page leaves its folded corner free and carries a quarter.
const char* const kApplicationEmblem =
    "c #faf6ec; f M 60 0 L 740 0 Q 800 0 800 60 L 800 740 Q 800 800 740 800 "
    "L 60 800 Q 0 800 0 740 L 0 60 Q 0 0 60 0 Z; c #b8b0a0; w 16; "
    "s M 60 8 L 740 8 Q 792 8 792 60 L 792 740 Q 792 792 740 792 L 60 792 "
    "Q 8 792 8 740 L 8 60 Q 8 8 60 8 Z; "
    "c ink; w 14; s M 60 200 L 740 200 M 60 300 L 740 300 M 60 400 L 740 400 "
    "M 60 500 L 740 500 M 60 600 L 740 600; g ChiaveSol 90 500; "
    "g Quarto 400 450; w 16; s M 510 440 L 510 120; "
    "g Quarto 580 350; s M 690 340 L 690 60; g 8\xA1up 684 60";
// The staff lies 20 lower than the application's, so the clef moves to 520 with it and stays on
// the second line from the bottom.
const char* const kDocumentEmblem =
    "c #faf6ec; f M 80 0 L 580 0 L 760 180 L 760 800 L 80 800 Z; c #b8b0a0; "
    "w 16; s M 88 8 L 576 8 L 752 184 L 752 792 L 88 792 Z M 576 8 L 576 184 L 752 184; "
    "c ink; w 14; s M 120 220 L 720 220 M 120 320 L 720 320 M 120 420 L 720 420 "
    "M 120 520 L 720 520 M 120 620 L 720 620; g ChiaveSol 140 520; "
    "g Quarto 440 470; w 16; s M 550 460 L 550 140";

QImage EmblemPicture(const char* emblem, int size) {
    // The fixed frame keeps the margins: the document's page spans 80 to 760 of 800, and without
    // the frame its ink would be stretched to the cell.
    const std::string recipe = std::string("b 0 0 800 800; ") + emblem;
    const PictureRecipe picture(recipe.c_str());
    // A glyph name that is not found ends here, so callers must be ready for a null image.
    if (!picture.IsValid()) return QImage();
    return picture.Render(QSize(size, size), 1.0, kProductPicturesInk);
}

} // namespace

QImage ProductIcon(ProductIconKind kind, int size) {
    return EmblemPicture(kind == ProductIconKind::Application ? kApplicationEmblem : kDocumentEmblem, size);
}

namespace {

// The product's pictures by resource number, painted once a run: every
// start-up registers them, and they do not change.
const std::vector<std::pair<int, QImage>>& PaintedProductPictures() {
    static const std::vector<std::pair<int, QImage>> painted = [] {
        std::vector<std::pair<int, QImage>> pictures;
        pictures.emplace_back(620, Picture(QSize(600, 290), QStringLiteral("Zuna"),
                                           {QStringLiteral("Ecriture et gravure musicale")}, true));
        pictures.emplace_back(621, Picture(QSize(270, 150), QStringLiteral("Zuna"), {}, true));
        pictures.emplace_back(624, Picture(QSize(270, 80), QString(),
                                           {QString::fromUtf8(kEditionLabel), QStringLiteral("Velmarossa")},
                                           false));
        pictures.emplace_back(
            622, Picture(QSize(270, 230), QStringLiteral("Credits"),
                         {QStringLiteral("Polices musicales : Emmentaler (LilyPond)"),
                          QStringLiteral("Interface : Qt"), QStringLiteral("Synthèse MIDI : FluidSynth")},
                         false));
        pictures.emplace_back(
            623,
            Picture(QSize(270, 230), QStringLiteral("Droits"),
                    {QStringLiteral("Zuna et ses documents .zun"),
                     QStringLiteral("Les polices musicales sont dérivées d'Emmentaler, sous licence OFL.")},
                    false));
        return pictures;
    }();
    return painted;
}

} // namespace

void RegisterProductPictures() {
    // A repeated call registers the same finished images again without painting them.
    for (const auto& [id, picture] : PaintedProductPictures())
        ui::ResourceImages::RegisterImage(id, picture);
}
