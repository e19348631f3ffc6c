#pragma once

#include <QString>

// The program's text fonts "Zuna Serif", "Zuna Sans" and "Zuna Mono"
// (platform/ProgramFaces.h), each in regular, bold, italic and bold italic.
// The build makes them (scripts/make-text-fonts) as Zuna<Kind>-<Style>.ttf in
// the fonts folder of the music fonts, the first of ProgramFontSet::Folders
// (platform/ProgramFontSet.h) that holds all twelve files; the program registers
// them with the application's font database and its font table at start-up.

// Registers the twelve fonts once per process; later calls only report the
// first outcome. Needs the application object (QGuiApplication). On failure
// returns false and, when error is given, says why (no folder holds the
// files, or a file is not the face it is named after).
bool LoadTextFonts(QString* error = nullptr);

// The folder the fonts were loaded from; empty before a successful load.
QString TextFontsDirectory();
