#pragma once

#include <QString>

// The program's two music fonts, "Brunatelo" (main) and "Varentolo" (second).
// The build generates them (scripts/make-music-fonts) as Brunatelo.otf and
// Varentolo.otf in a fonts folder; the program and the tests register them
// with the application's font database at start-up, after which the drawing
// port makes fonts of these faces like of any installed face.
//
// The folder is the first of ProgramFontSet::Folders (platform/ProgramFontSet.h)
// that holds both files.

inline constexpr const char* kMainMusicFace = "Brunatelo";
inline constexpr const char* kSecondMusicFace = "Varentolo";

// Registers both fonts once per process, and with the program's font table
// (platform/ProgramFaces.h); later calls only report the first
// outcome. Needs the application object (QGuiApplication). On failure returns
// false and, when error is given, says why (no folder holds the files, or a
// file is not a font of the expected family).
bool LoadMusicFonts(QString* error = nullptr);

// The folder the fonts were loaded from; empty before a successful load.
QString MusicFontsDirectory();
