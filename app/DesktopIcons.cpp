/*
 * Draws the product emblem at the theme's sizes, either as one in-memory icon for the windows or
 * as PNG files in an icon theme folder. Both uses draw through ProductIcon, whose null picture
 * means that the emblem could not be drawn. The window icon leaves such sizes out, whereas writing
 * the theme stops there with an error.
 */
#include "app/DesktopIcons.h"

#include "resources/ProductPictures.h"

#include <QDir>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace {

// Returns false so that a caller can report and leave in one statement; error may be null.
bool FailInDesktopIcons(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// The picture of one kind and size into the theme's folder of its context.
bool WriteThemePicture(const QDir& theme, ProductIconKind kind, int size, QString* error) {
    const QString context =
        kind == ProductIconKind::Application ? QStringLiteral("apps") : QStringLiteral("mimetypes");
    const QString name = QString::fromLatin1(
        kind == ProductIconKind::Application ? DesktopIcons::kApplicationName : DesktopIcons::kDocumentName);
    // Both %1 marks take the size, so an application picture of 48 goes to "48x48/apps".
    const QString folder = QStringLiteral("%1x%1/%2").arg(size).arg(context);
    const QImage picture = ProductIcon(kind, size);
    // Tested before mkpath, so a failed drawing leaves no empty folder behind.
    if (picture.isNull())
        return FailInDesktopIcons(error, QStringLiteral("the emblem cannot be drawn (music fonts missing?)"));
    if (!theme.mkpath(folder))
        return FailInDesktopIcons(error, QStringLiteral("cannot make ") + theme.filePath(folder));
    const QString path = theme.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (!picture.save(path, "PNG")) return FailInDesktopIcons(error, QStringLiteral("cannot write ") + path);
    return true;
}

// The application's emblem at every size, drawn once a run (every start-up
// gives it to the windows); drawn again while one is missing (the music fonts
// not loaded yet).
const std::vector<QImage>& ApplicationPictures() {
    static std::vector<QImage> pictures;
    const auto missing = [](const QImage& picture) { return picture.isNull(); };
    if (pictures.empty() || std::any_of(pictures.begin(), pictures.end(), missing)) {
        // One missing size discards the whole set, which keeps the pictures in the order of kSizes
        // without duplicates.
        pictures.clear();
        for (int size : DesktopIcons::kSizes)
            pictures.push_back(ProductIcon(ProductIconKind::Application, size));
    }
    return pictures;
}

} // namespace

QIcon DesktopIcons::ApplicationIcon() {
    QIcon icon;
    for (const QImage& picture : ApplicationPictures())
        if (!picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

bool DesktopIcons::WriteIconTheme(const QString& folder, QString* error) {
    const QDir theme(QDir(folder).filePath(QStringLiteral("hicolor")));
    // The first failure ends the run, and pictures written before it stay on disk.
    for (int size : kSizes)
        for (ProductIconKind kind : {ProductIconKind::Application, ProductIconKind::Document})
            if (!WriteThemePicture(theme, kind, size, error)) return false;
    return true;
}
