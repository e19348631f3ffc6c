#pragma once

#include <QCursor>
#include <QImage>

#include <optional>

namespace ui {

// Images (bitmaps and icons) and cursors of the resources, found by resource
// id. The pictures are registered at start-up by whoever ships them; a lookup
// of an id that has none gives nothing (a null image, no cursor), and the
// caller shows no picture.
class ResourceImages {
public:
    static void RegisterImage(int id, const QImage& image);
    static QImage Image(int id);
    static bool HasImage(int id);

    static void RegisterCursor(int id, const QImage& image, QPoint hotSpot);
    static std::optional<QCursor> Cursor(int id);

    // Loads every "<id>.png" of a folder as the image of that id; returns the count.
    static int LoadImages(const QString& folder);
};

} // namespace ui
