#include "app/DesktopIcons.h"
#include "app/GlyphOutlineLookup.h"
#include "platform/MusicFonts.h"

#include <QGuiApplication>

#include <cstdio>

// Writes the desktop's pictures of the program and of its documents into an
// icon folder (the desktop registration runs it):
//   zuna-icons FOLDER
// It shows no window, so it needs no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zuna-icons FOLDER\n");
        return 2;
    }
    QString error;
    if (!LoadMusicFonts(&error)) {
        std::fprintf(stderr, "zuna-icons: the music fonts are missing: %s\n",
                     error.toLocal8Bit().constData());
        return 1;
    }
    InstallGlyphOutlineLookup();
    if (!DesktopIcons::WriteIconTheme(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "zuna-icons: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
