#pragma once

#include <QString>

// The fret fonts "ZunaFrets1", "ZunaFrets2" and "ZunaFrets3", which draw the
// guitar chord diagrams, one diagram per character code of the chord table.
// The program carries them (FretFontData) and registers them with the
// application's font database at start-up, after which the drawing port and
// the dialogs make fonts of these faces like of any installed face.

// Registers the three fonts once per process; later calls only report the
// first outcome. Needs the application object. On failure returns false and,
// when error is given, says why.
bool LoadFretFonts(QString* error = nullptr);
