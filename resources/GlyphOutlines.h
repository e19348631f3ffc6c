#pragma once

#include <QPainterPath>
#include <QString>

#include <functional>
#include <string>
#include <vector>

// One character of a music font as a glyph name places it: the face, the
// character code (a Windows-1252 byte), the size and the offsets, all in
// hundredths of a line space (the em of a music font is size / 100 line spaces;
// y grows downwards).
struct PlacedGlyph {
    QString face;
    unsigned char code;
    int size;
    int x;
    int y;
};

// The outlines of glyph names, for pictures drawn from the music fonts. The
// glyph table that says which characters a name stands for lives in a higher
// layer, which installs the lookup at start-up.
class GlyphOutlines {
public:
    // The glyphs of a glyph name; empty when the name is unknown.
    using Lookup = std::function<std::vector<PlacedGlyph>(const std::string& name)>;

    static void InstallLookup(Lookup lookup);
    static std::vector<PlacedGlyph> Characters(const std::string& name);
    // The outline of the glyphs, in hundredths of a line space, around the
    // drawing point of the name at (x, y).
    static QPainterPath Outline(const std::vector<PlacedGlyph>& glyphs, double x, double y);
};
