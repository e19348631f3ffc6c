/*
 * Parses a small text language into a list of painted paths and draws them scaled into a cell. The
 * constructor splits the recipe at semicolons and hands each step to Parse, which appends a path
 * or changes the width, colour or frame. Width and colour hold for the steps after them, so the
 * order of steps matters. Frame then gives the area to fit, Paint maps it onto the cell, and
 * Render does the same on a new transparent image.
 */
#include "resources/PictureRecipe.h"

#include "resources/GlyphOutlines.h"

#include <QFont>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <sstream>

namespace {

// A line space takes at most this share of the cell's smaller side.
constexpr double kSpacesPerCell = 2.5;
constexpr double kUnitsPerSpace = 100;
// A picture fills at least this share of its cell, however small its symbol.
constexpr double kLeastFill = 0.5;
// Free pixels kept around a picture framed by its ink.
constexpr double kMarginPixels = 1;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> glyphs;
    std::string glyph;
    std::istringstream stream(text);
    while (std::getline(stream, glyph, separator))
        glyphs.push_back(glyph);
    return glyphs;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Reads a path; false on a word it does not know or a missing number.
bool ReadPath(const std::vector<std::string>& words, size_t from, QPainterPath& path) {
    size_t at = from;
    // Reads the next count numbers and moves on past them. When it fails, the chain of tests below
    // falls through to its final else, which rejects the path.
    auto numbers = [&](int count, double* out) {
        for (int i = 0; i < count; ++i) {
            if (at >= words.size()) return false;
            try {
                out[i] = std::stod(words[at++]);
            } catch (...) {
                return false;
            }
        }
        return true;
    };
    while (at < words.size()) {
        const std::string op = words[at++];
        double v[6];
        if (op == "M" && numbers(2, v))
            path.moveTo(v[0], v[1]);
        else if (op == "L" && numbers(2, v))
            path.lineTo(v[0], v[1]);
        else if (op == "Q" && numbers(4, v))
            path.quadTo(v[0], v[1], v[2], v[3]);
        else if (op == "C" && numbers(6, v))
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        else if (op == "Z")
            path.closeSubpath();
        else if (op == "E" && numbers(4, v))
            path.addEllipse(QPointF(v[0], v[1]), v[2], v[3]);
        else if (op == "R" && numbers(4, v))
            path.addRect(v[0], v[1], v[2], v[3]);
        else
            return false;
    }
    return true;
}

// Clears ok on failure but never sets it, so several reads can share one flag.
double Number(const std::vector<std::string>& words, size_t index, bool& ok) {
    if (index >= words.size()) {
        ok = false;
        return 0;
    }
    try {
        return std::stod(words[index]);
    } catch (...) {
        ok = false;
        return 0;
    }
}

} // namespace

PictureRecipe::PictureRecipe(const char* recipe) : _width(kDefaultStrokeWidth) {
    // Blank steps are skipped, which allows a trailing semicolon and guarantees Parse at least one
    // word. One bad step makes the whole recipe invalid, as does a recipe that draws nothing.
    for (const std::string& step : Split(recipe, ';'))
        if (!Words(step).empty()) Parse(step);
    _valid = _valid && !_strokes.empty();
}

void PictureRecipe::Parse(const std::string& step) {
    const std::vector<std::string> words = Words(step);
    const std::string& op = words[0];
    bool ok = true;
    if (op == "g" && (words.size() == 2 || words.size() == 4)) {
        const std::vector<PlacedGlyph> glyphs = GlyphOutlines::Characters(words[1]);
        _glyphs.push_back(words[1]);
        const double x = words.size() == 4 ? Number(words, 2, ok) : 0;
        const double y = words.size() == 4 ? Number(words, 3, ok) : 0;
        // An unknown name, or a lookup not yet installed, makes the recipe invalid, so the lookup
        // has to be in place before recipes with glyphs are built.
        if (glyphs.empty()) ok = false;
        _strokes.push_back({GlyphOutlines::Outline(glyphs, x, y), false, 0, _colour});
    } else if (op == "w" && words.size() == 2) {
        _width = Number(words, 1, ok);
    } else if (op == "c" && words.size() == 2) {
        // An invalid QColor stands for the ink given at painting time.
        _colour = words[1] == "ink" ? QColor() : QColor(QString::fromStdString(words[1]));
    } else if ((op == "s" || op == "f") && words.size() > 1) {
        QPainterPath path;
        ok = ReadPath(words, 1, path);
        _strokes.push_back({path, op == "s", _width, _colour});
    } else if (op == "t" && words.size() >= 5) {
        const double x = Number(words, 1, ok), y = Number(words, 2, ok), size = Number(words, 3, ok);
        std::istringstream stream(step);
        std::string skipped, text;
        // Skips the operator and three numbers, then takes the rest of the step whole, so spaces
        // inside the text survive.
        for (int i = 0; i < 4; ++i)
            stream >> skipped;
        std::getline(stream, text);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setBold(true);
        font.setPixelSize(std::max(1, int(size)));
        QPainterPath path;
        path.addText(QPointF(x, y), font, QString::fromUtf8(text.c_str()).trimmed());
        _strokes.push_back({path, false, 0, _colour});
    } else if (op == "b" && words.size() == 5) {
        _frame =
            QRectF(Number(words, 1, ok), Number(words, 2, ok), Number(words, 3, ok), Number(words, 4, ok));
    } else {
        ok = false;
    }
    _valid = _valid && ok;
}

QRectF PictureRecipe::Frame() const {
    if (!_frame.isEmpty()) return _frame;
    QRectF ink;
    for (const Stroke& stroke : _strokes) {
        QRectF bounds = stroke.path.boundingRect();
        // The path's bounds leave out the pen. A line from (0,0) to (100,0) of width 10 has no
        // height of its own, but counts as 110 by 10 here.
        if (stroke.stroked)
            bounds.adjust(-stroke.width / 2, -stroke.width / 2, stroke.width / 2, stroke.width / 2);
        ink = ink.isNull() ? bounds : ink.united(bounds);
    }
    return ink;
}

void PictureRecipe::Paint(QPainter& painter, const QRectF& cell, const QColor& ink, bool monochrome) const {
    const QRectF frame = Frame();
    if (frame.isEmpty() || cell.isEmpty()) return;
    double scale = 0;
    if (!_frame.isEmpty()) {
        // A frame set by the recipe fills the cell without margin or size cap, so pictures with
        // equal frames share one scale.
        scale = std::min(cell.width() / frame.width(), cell.height() / frame.height());
    } else {
        const double room = 2 * kMarginPixels;
        const double fit =
            std::min((cell.width() - room) / frame.width(), (cell.height() - room) / frame.height());
        const double cap = std::min(cell.width(), cell.height()) / (kSpacesPerCell * kUnitsPerSpace);
        // In a 24-pixel cell, ink of 100 by 100 units has fit 0.22, cap 0.096 and half fit 0.11,
        // so it is drawn at 0.11, 11 pixels wide. Ink of 200 by 200 has fit 0.11 and is held to
        // the cap, 0.096.
        scale = std::min(fit, std::max(cap, fit * kLeastFill));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Painter transforms apply to points in reverse order: the frame's centre goes to the origin,
    // is scaled there, then moves to the cell's centre. Pen widths scale along with the paths.
    painter.translate(cell.center());
    painter.scale(scale, scale);
    painter.translate(-frame.center());
    for (const Stroke& stroke : _strokes) {
        const QColor colour = monochrome || !stroke.colour.isValid() ? ink : stroke.colour;
        if (stroke.stroked) {
            painter.setPen(QPen(colour, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
        }
        painter.drawPath(stroke.path);
    }
    painter.restore();
}

QImage PictureRecipe::Render(QSize cell, qreal devicePixelRatio, const QColor& ink, bool monochrome) const {
    // The image is sized in device pixels: a 24 by 24 cell at ratio 2 gives 48 by 48. With the
    // ratio set before the painter opens, Paint still works in the cell's own units.
    QImage image(cell * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(cell)), ink, monochrome);
    return image;
}
