/*
 * Keeps two program-wide tables, one of images and one of cursor pictures, each keyed by id;
 * registering an id again replaces its picture.
 */
#include "platform/ui/ResourceImages.h"

#include <QDir>
#include <QPixmap>

#include <map>

namespace ui {

namespace {
// A static inside the function is built at first use, so registration works even from another
// file's static initialisers.
std::map<int, QImage>& Images() {
    static std::map<int, QImage> images;
    return images;
}

struct CursorPicture {
    QImage image;
    QPoint hotSpot;
};

std::map<int, CursorPicture>& CursorsInResourceImages() {
    static std::map<int, CursorPicture> cursors;
    return cursors;
}
} // namespace

void ResourceImages::RegisterImage(int id, const QImage& image) {
    Images()[id] = image;
}

QImage ResourceImages::Image(int id) {
    // A lookup through operator[] would insert a null image, and HasImage would then report the id
    // as present.
    auto it = Images().find(id);
    return it == Images().end() ? QImage() : it->second;
}

bool ResourceImages::HasImage(int id) {
    return Images().count(id) != 0;
}

void ResourceImages::RegisterCursor(int id, const QImage& image, QPoint hotSpot) {
    CursorsInResourceImages()[id] = {image, hotSpot};
}

std::optional<QCursor> ResourceImages::Cursor(int id) {
    auto it = CursorsInResourceImages().find(id);
    if (it == CursorsInResourceImages().end()) return std::nullopt;
    // The pixmap is made at lookup because QPixmap needs the GUI application, while a QImage can
    // be stored without it.
    return QCursor(QPixmap::fromImage(it->second.image), it->second.hotSpot.x(), it->second.hotSpot.y());
}

int ResourceImages::LoadImages(const QString& folder) {
    int count = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        bool ok = false;
        // "12.png" loses its last four characters and gives id 12; "open.png" is no number and is
        // skipped.
        const int id = name.chopped(4).toInt(&ok);
        if (!ok) continue;
        QImage image(dir.filePath(name));
        if (image.isNull()) continue;
        RegisterImage(id, image);
        ++count;
    }
    return count;
}

} // namespace ui
