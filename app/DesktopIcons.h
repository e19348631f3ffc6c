#pragma once

#include <QIcon>
#include <QString>

#include <array>

// The desktop's pictures of the program and of its ".zun" documents, drawn
// from the product's emblem (ProductIcon) at the sizes of the desktop's icon
// theme. The program's windows carry the application's picture; the desktop
// registration (scripts/install-desktop) writes both into the user's icon
// folder, under the names its desktop entry and document type give them.
class DesktopIcons {
public:
    static constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};
    // The icon names: the desktop entry's Icon, and the document type's
    // (its MIME type with the slash as a dash).
    static constexpr const char* kApplicationName = "zuna";
    static constexpr const char* kDocumentName = "application-x-zuna";

    // The application's picture at every size; empty without the music fonts
    // or the glyph lookup.
    static QIcon ApplicationIcon();
    // Writes hicolor/NxN/apps/zuna.png and hicolor/NxN/mimetypes/
    // application-x-zuna.png under the folder for every size. False, saying
    // why in `error` when given, when a picture cannot be drawn or written.
    static bool WriteIconTheme(const QString& folder, QString* error = nullptr);
};
