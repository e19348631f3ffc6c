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
struct GlyphPiece {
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
    // The pieces of a glyph name; empty when the name is unknown.
    using Lookup = std::function<std::vector<GlyphPiece>(const std::string& name)>;

    static void InstallLookup(Lookup lookup);
    static std::vector<GlyphPiece> Pieces(const std::string& name);
    // The outline of the pieces, in hundredths of a line space, around the
    // drawing point of the name at (x, y).
    static QPainterPath Outline(const std::vector<GlyphPiece>& pieces, double x, double y);
};
