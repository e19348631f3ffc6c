#pragma once

#include <QString>
#include <QStringList>

// The program's two music fonts, "Brunatelo" (main) and "Varentolo" (second).
// The build generates them (scripts/make-music-fonts) as Brunatelo.otf and
// Varentolo.otf in a fonts folder; the program and the tests register them
// with the application's font database at start-up, after which the drawing
// port makes fonts of these faces like of any installed face.
//
// The folder is the first of these that holds both files: the folder named by
// the environment variable ZUNA_MUSIC_FONTS, "fonts" next to the executable,
// "fonts" beside the executable's folder (the test programs of a build tree),
// and the fonts folder of the build tree the program was built in.

inline constexpr const char* kMainMusicFace = "Brunatelo";
inline constexpr const char* kSecondMusicFace = "Varentolo";

// The folders searched, in this order, for the fonts the build makes (the
// music fonts here, the text fonts of platform/TextFonts.h).
QStringList ProgramFontFolders();

// Registers both fonts once per process, and with the program's font table
// (platform/ProgramFaces.h); later calls only report the first
// outcome. Needs the application object (QGuiApplication). On failure returns
// false and, when error is given, says why (no folder holds the files, or a
// file is not a font of the expected family).
bool LoadMusicFonts(QString* error = nullptr);

// The folder the fonts were loaded from; empty before a successful load.
QString MusicFontsDirectory();
