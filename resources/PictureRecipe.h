#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <string>
#include <vector>

class QPainter;

// A small picture described in a few words, drawn with QPainter at any size:
// glyphs of the music fonts by their glyph names, and vector strokes, fills and
// texts. Coordinates are hundredths of a line space, y growing downwards. The
// steps are separated by ";":
//
//   g NAME [X Y]        the glyph name, its drawing point at (X, Y)
//   w WIDTH             the width of the strokes that follow (default 12)
//   s PATH              a stroked path
//   f PATH              a filled path
//   t X Y SIZE TEXT     a text in a bold sans-serif face, SIZE high, its baseline at Y
//   c #RRGGBB | c ink   the colour of the strokes that follow
//   b X Y W H           the picture's frame; without it the ink is the frame
//
// A PATH is a series of M x y, L x y, Q x1 y1 x y, C x1 y1 x2 y2 x y, Z,
// E cx cy rx ry (an ellipse) and R x y w h (a rectangle).
//
// The picture is centred in its cell and scaled to fit it, a line space taking
// at most two fifths of the cell's smaller side, so that small symbols stay
// small beside large ones; but every picture fills at least half its cell.
class PictureRecipe {
public:
    static constexpr double kDefaultStrokeWidth = 12;

    explicit PictureRecipe(const char* recipe);

    // False when a word was not understood or a glyph name is unknown.
    bool IsValid() const { return _valid; }
    // The glyph names the picture draws, in order.
    const std::vector<std::string>& GlyphNames() const { return _glyphs; }

    // Paints the picture into the cell; `monochrome` draws every stroke in the ink.
    void Paint(QPainter& painter, const QRectF& cell, const QColor& ink, bool monochrome = false) const;
    // The picture on a transparent image of the cell's size at a device-pixel ratio.
    QImage Render(QSize cell, qreal devicePixelRatio, const QColor& ink, bool monochrome = false) const;

private:
    struct Stroke {
        QPainterPath path;
        bool stroked;
        double width;
        QColor colour; // invalid: the ink
    };
    void Parse(const std::string& step);
    QRectF Frame() const;

    std::vector<Stroke> _strokes;
    std::vector<std::string> _glyphs;
    QRectF _frame;
    // The stroke width and colour that the strokes being read take.
    double _width;
    QColor _colour;
    bool _valid = true;
};
