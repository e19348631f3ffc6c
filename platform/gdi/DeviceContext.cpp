#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Windows1252.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace gdi {

namespace {
QColor ToQColor(Color color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QPainter::CompositionMode CompositionFor(MixMode mode) {
    switch (mode) {
    case MixMode::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case MixMode::Invert:
        return QPainter::RasterOp_NotDestination;
    case MixMode::Copy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Screen dash patterns of the cosmetic pens, in pixels.
QList<qreal> DashPattern(Pen::Style style) {
    if (style == Pen::Style::Dash) return {18, 6};
    return {9, 6, 3, 6};
}

// The dash pattern of a pen wider than a pixel, in pen widths as the painter
// counts it. The dashes keep the screen pattern's length on the device (a
// printer's pattern grows with its least line width, so that dashes print as
// long as they show), and a thick pen's dashes and gaps grow with it, so that
// a dash stays longer than the pen is wide and a gap stays open.
QList<qreal> WideDashPattern(const Pen& pen, int leastLineWidth) {
    constexpr qreal kDashWidths = 3, kGapWidths = 2, kDotWidths = 1;
    const qreal width = std::max(1, pen.Width());
    QList<qreal> pattern = DashPattern(pen.GetStyle());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const bool gap = i % 2 == 1;
        const bool dot = pattern.size() > 2 && i == 2;
        const qreal least = (gap ? kGapWidths : dot ? kDotWidths : kDashWidths) * width;
        pattern[i] = std::max(pattern[i] * std::max(1, leastLineWidth), least) / width;
    }
    return pattern;
}

// The pixels of a one-pixel line from `from` towards `to`, the end pixel left
// out, in either direction; dashed styles keep the pixels of their pattern,
// which starts `phase` steps in. Only the pixels of the steps from `keepFrom`
// to before `keepTo` are kept: the walk itself always starts at `from`, so
// that a part of the line has exactly the pixels of the whole line there.
QPolygon BresenhamPixels(IntPoint from, IntPoint to, Pen::Style style, long long phase, long long keepFrom,
                         long long keepTo) {
    QPolygon pixels;
    int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int steps = std::max(dx, dy);
    QList<qreal> pattern;
    int period = 0;
    if (style != Pen::Style::Solid) {
        pattern = DashPattern(style);
        for (qreal length : pattern)
            period += int(length);
    }
    int x = from.x, y = from.y, error = dx - dy;
    const int stop = int(std::min<long long>(steps, keepTo));
    for (int i = 0; i < stop; ++i) {
        bool on = i >= keepFrom;
        if (on && period > 0) {
            int step = int((phase + i) % period), index = 0;
            while (step >= int(pattern[index]))
                step -= int(pattern[index++]);
            on = index % 2 == 0;
        }
        if (on) pixels << QPoint(x, y);
        int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += sx;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
    }
    return pixels;
}

// The steps [first, last] of a line of `steps` steps along which it passes
// within `visible` on one axis; empty when it never does.
void VisibleSteps(long long from, long long to, long long low, long long high, long long steps, double& first,
                  double& last) {
    if (from == to) {
        if (from < low || from > high) first = 1, last = 0;
        return;
    }
    double a = double(low - from) * double(steps) / double(to - from);
    double b = double(high - from) * double(steps) / double(to - from);
    first = std::max(first, std::min(a, b));
    last = std::min(last, std::max(a, b));
}

// The pixels of the one-pixel line that can fall on `visible`. A line far
// longer than the surface (a damaged document can hold coordinates across the
// whole integer range) is cut to the steps near the surface before it is
// walked, so that its cost follows the surface, not the coordinates.
QPolygon ThinLinePixels(IntPoint from, IntPoint to, Pen::Style style, const QRect& visible) {
    constexpr long long kMargin = 4;
    constexpr long long kExactWalkSteps = 1 << 16;
    const long long steps =
        std::max(std::llabs((long long)to.x - from.x), std::llabs((long long)to.y - from.y));
    double first = 0, last = double(steps);
    VisibleSteps(from.x, to.x, visible.left() - kMargin, visible.right() + kMargin, steps, first, last);
    VisibleSteps(from.y, to.y, visible.top() - kMargin, visible.bottom() + kMargin, steps, first, last);
    if (first > last) return {};
    const long long begin = std::max(0LL, (long long)first - kMargin);
    const long long end = std::min(steps, (long long)last + kMargin);
    // A line of a real page is walked from its start, its hidden steps
    // skipped: a part of it repainted in a tile then has the very pixels a
    // whole-window drawing gives it. Only a line far longer than any page
    // (a damaged document's) is walked from near the surface.
    if (steps <= kExactWalkSteps) return BresenhamPixels(from, to, style, 0, begin, end);
    auto at = [&](long long step) {
        const double share = double(step) / double(steps);
        return IntPoint{int(from.x + std::llround(double((long long)to.x - from.x) * share)),
                        int(from.y + std::llround(double((long long)to.y - from.y) * share))};
    };
    return BresenhamPixels(at(begin), at(end), style, begin, 0, end - begin);
}

// The largest outline, in device pixels each way, whose dashes are laid out
// here; a larger one (only a damaged document holds one) is left to the painter.
constexpr qreal kLaidOutDashesLimit = 1 << 14;
// How far beyond the reach of its stroke a clipped outline keeps its points.
constexpr int kClippedOutlineSpare = 2;

// The pixels of a dashed one-pixel outline along the path: each subpath
// flattened and walked edge by edge as one-pixel lines, its pattern running
// on from edge to edge from the subpath's own start.
QPolygon DashedOutlinePixels(const QPainterPath& path, Pen::Style style) {
    QPolygon pixels;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        long long phase = 0;
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const IntPoint from{int(std::lround(polygon[i - 1].x())), int(std::lround(polygon[i - 1].y()))};
            const IntPoint to{int(std::lround(polygon[i].x())), int(std::lround(polygon[i].y()))};
            const long long steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
            pixels += BresenhamPixels(from, to, style, phase, 0, steps);
            phase += steps;
        }
    }
    return pixels;
}

// The area a dashed pen wider than a pixel covers along the path, its pattern
// starting at the path's start.
QPainterPath DashedOutlineArea(const QPainterPath& path, const Pen& pen, int leastLineWidth) {
    QPainterPathStroker stroker;
    stroker.setWidth(pen.Width());
    stroker.setCapStyle(pen.GetCap() == Pen::Cap::Flat     ? Qt::FlatCap
                        : pen.GetCap() == Pen::Cap::Square ? Qt::SquareCap
                                                           : Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setDashPattern(WideDashPattern(pen, leastLineWidth));
    return stroker.createStroke(path);
}

// How many pixels wide the outline of an ellipse or a rounded rectangle drawn
// with a thin pen is. A frame is a line: with a hollow brush it is as wide as
// the device's least line width; a filled shape keeps its one-pixel edge.
int ShapeOutlineWidth(const Pen& pen, const Brush& brush, int leastLineWidth) {
    return pen.IsThin() && brush.IsHollow() ? leastLineWidth : 1;
}

QRegion RoundedRegion(const QRect& r, double rx, double ry) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r), rx, ry);
    return QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill).intersected(r);
}

// The largest scratch image a glyph is measured in: 64 megabytes.
constexpr qint64 kMaxGlyphScratchPixels = 4096LL * 4096;

// A table kept for each font, made from the font on first use. The last
// font's is found without hashing the font, as a page asks for run after run
// of one font. A damaged document asking for thousands of sizes starts the
// tables afresh rather than growing them without end.
//
// The tables hold the fonts' faces; they live until the program ends and are
// never destroyed, as faces must not outlive the font system torn down at exit.
template <typename Table> Table& TableOfFont(const QFont& font) {
    struct Tables {
        QHash<QFont, std::shared_ptr<Table>> byFont;
        QFont lastFont;
        std::shared_ptr<Table> last;
    };
    constexpr qsizetype kMostFonts = 256;
    static Tables* const tables = new Tables;
    if (tables->last && font == tables->lastFont) return *tables->last;
    auto found = tables->byFont.constFind(font);
    if (found == tables->byFont.constEnd()) {
        if (tables->byFont.size() >= kMostFonts) tables->byFont.clear();
        found = tables->byFont.insert(font, std::make_shared<Table>(font));
    }
    tables->lastFont = font;
    tables->last = *found;
    return *tables->last;
}

// The measured ink boxes of a font's glyphs.
struct GlyphBoxesOfFont {
    explicit GlyphBoxesOfFont(const QFont&) {}
    QHash<char16_t, GlyphBox> boxes;
};

// The ink box of a glyph as it is drawn: the glyph is rendered once into a
// scratch image and its pixels scanned, so that aligning by the box puts the
// ink exactly where asked (font metrics alone can be a pixel off). Kept per
// font and character.
// The segment a stroke of whole pixels follows, moved by `centre` onto the
// pixels' centres across it. Along a line that follows an axis it keeps its
// end points, where the hairline's pixels end (the end point's own is left
// out), so that it ends as far beyond each of them as the hairline does.
QLineF StrokeThroughCentres(IntPoint from, IntPoint to, qreal centre) {
    const qreal acrossX = from.y == to.y && from.x != to.x ? 0.0 : centre;
    const qreal acrossY = from.x == to.x && from.y != to.y ? 0.0 : centre;
    return QLineF(from.x + acrossX, from.y + acrossY, to.x + acrossX, to.y + acrossY);
}

// The area a stroke of the line may shade, with two pixels to spare.
QRectF StrokeArea(const QLineF& line, const Pen& pen, int hairlineWidth) {
    constexpr qreal kSpare = 2.0;
    const qreal reach = (pen.IsThin() ? hairlineWidth : pen.Width()) / 2.0 + kSpare;
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-reach, -reach, reach, reach);
}

// The painter rasterises a slanted wide stroke from its end points as it
// cuts them to its surface and clip, and not quite alike at every place on
// the surface: the same stroke drawn in a cell of the page repainted alone
// (a small copy that cuts it, or holds it elsewhere) landed a pixel off here
// and there along its length from a drawing of the whole page. It is drawn
// whole in a scratch image of its own reach, at the same place in it
// wherever it lies, and the scratch is laid on the surface under the clip:
// its pixels depend on the stroke alone, cut only where the clip or the
// surface cuts them. False when the stroke is left to the painter (it runs
// along an axis, or the painter shades or mixes, which the scratch would
// not repeat).
bool DrawnWholeInScratch(QPainter& painter, const QLineF& line, const Pen& pen) {
    if (line.p1().x() == line.p2().x() || line.p1().y() == line.p2().y()) return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.testRenderHint(QPainter::Antialiasing))
        return false;
    const QTransform transform = painter.transform();
    if (transform.type() > QTransform::TxTranslate) return false;
    const QRect surface(0, 0, painter.device()->width(), painter.device()->height());
    const QRect reach = transform.mapRect(StrokeArea(line, pen, 0)).toAlignedRect();
    if (!surface.intersects(reach)) return true;
    QImage scratch(reach.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter whole(&scratch);
        whole.setRenderHints(painter.renderHints());
        whole.setTransform(transform * QTransform::fromTranslate(-reach.left(), -reach.top()));
        whole.setPen(painter.pen());
        whole.setBrush(painter.brush());
        whole.drawLine(line);
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(reach.topLeft(), scratch);
    painter.restore();
    return true;
}

// The pixels of a white scratch image that a drawing inked; empty when none.
// Each line is searched from its ends for its first and last inked pixel, as
// a printer's glyphs are measured in scratch images of thousands of pixels,
// nearly all of them blank.
QRect InkedPixels(const QImage& scratch) {
    const int width = scratch.width();
    const int height = scratch.height();
    const auto inked = [](QRgb pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; };
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        const QRgb* end = line + width;
        const QRgb* first = std::find_if(line, end, inked);
        if (first == end) continue;
        const QRgb* last = end;
        while (!inked(*(last - 1)))
            --last;
        left = std::min(left, int(first - line));
        right = std::max(right, int(last - line));
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (left == INT_MAX) return QRect();
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

GlyphBox MeasureGlyph(const QFont& font, QChar glyph) {
    QHash<char16_t, GlyphBox>& cache = TableOfFont<GlyphBoxesOfFont>(font).boxes;
    const char16_t key = glyph.unicode();
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;

    QFontMetrics metrics(font);
    GlyphBox box;
    box.advanceX = metrics.horizontalAdvance(glyph);
    QRect guess = metrics.boundingRect(glyph);
    int margin = 4 + metrics.height() / 4;
    QRect area = guess.adjusted(-margin, -margin, margin, margin);
    if (qint64(area.width()) * area.height() > kMaxGlyphScratchPixels) {
        // A glyph far larger than any surface (a damaged document's sizes): the
        // font's own box, which is close enough at that size, instead of an
        // image of hundreds of megabytes.
        box.blackBoxX = std::max(1, guess.width());
        box.blackBoxY = std::max(1, guess.height());
        box.originX = guess.left();
        box.originY = -guess.top();
        cache.insert(key, box);
        return box;
    }
    QImage scratch(std::max(1, area.width()), std::max(1, area.height()), QImage::Format_RGB32);
    scratch.fill(0xFFFFFFFF);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(-area.left(), -area.top()), QString(glyph));
    }
    const QRect inked = InkedPixels(scratch);
    if (inked.isEmpty()) {
        // A blank glyph: a one-pixel box at the origin.
        box.blackBoxX = box.blackBoxY = 1;
    } else {
        box.blackBoxX = inked.width();
        box.blackBoxY = inked.height();
        box.originX = inked.left() + area.left();
        box.originY = -(inked.top() + area.top());
    }
    cache.insert(key, box);
    return box;
}

// The ink boxes of a font's texts as TextOut draws them, by text and escapement.
struct TextInksOfFont {
    explicit TextInksOfFont(const QFont&) {}
    QHash<QPair<QString, int>, IntRect> boxes;
};

// The ink box of a text drawn as TextOut draws it (the same font, spacing
// and rotation, its pen at the origin on the baseline): the text is drawn
// once into a scratch image and its pixels scanned. Kept per font and text.
IntRect MeasureTextInk(const QFont& font, const QString& string, int escapement) {
    constexpr qsizetype kMostTexts = 4096;
    QHash<QPair<QString, int>, IntRect>& cache = TableOfFont<TextInksOfFont>(font).boxes;
    const QPair<QString, int> key(string, escapement);
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    if (cache.size() >= kMostTexts) cache.clear();

    QFontMetrics metrics(font);
    const QRect guess = metrics.boundingRect(string) |
                        QRect(0, -metrics.ascent(), metrics.horizontalAdvance(string), metrics.height());
    const int margin = 4 + metrics.height() / 4;
    // Turned about the pen, the text stays within its reach of it.
    const int reach = std::max({std::abs(guess.left()), std::abs(guess.right()), std::abs(guess.top()),
                                std::abs(guess.bottom())}) +
                      margin;
    const QRect area = escapement == 0 ? guess.adjusted(-margin, -margin, margin, margin)
                                       : QRect(-reach, -reach, 2 * reach + 1, 2 * reach + 1);
    IntRect box;
    if (qint64(area.width()) * area.height() > kMaxGlyphScratchPixels) {
        // Far larger than any surface (a damaged document's sizes): the area
        // the font's own boxes give.
        box = IntRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    } else {
        QImage scratch(std::max(1, area.width()), std::max(1, area.height()), QImage::Format_RGB32);
        scratch.fill(0xFFFFFFFF);
        {
            QPainter painter(&scratch);
            painter.setRenderHint(QPainter::TextAntialiasing, !(font.styleStrategy() & QFont::NoAntialias));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.translate(-area.left(), -area.top());
            if (escapement != 0) painter.rotate(-escapement / 10.0);
            painter.drawText(QPoint(0, 0), string);
        }
        const QRect inked = InkedPixels(scratch);
        if (!inked.isEmpty())
            box = IntRect{inked.left() + area.left(), inked.top() + area.top(),
                          inked.right() + 1 + area.left(), inked.bottom() + 1 + area.top()};
    }
    cache.insert(key, box);
    return box;
}

// Whether `middle` lies strictly between its neighbours on one level or
// upright line, so that an outline through the three is the same without it.
bool InsideStraightRunInDeviceContext(const QPoint& before, const QPoint& middle, const QPoint& after) {
    const auto between = [](int a, int b, int c) { return (a < b && b < c) || (a > b && b > c); };
    if (before.y() == middle.y() && middle.y() == after.y())
        return between(before.x(), middle.x(), after.x());
    if (before.x() == middle.x() && middle.x() == after.x())
        return between(before.y(), middle.y(), after.y());
    return false;
}

// The sides of `area` a point lies beyond: a bit for each of left, right,
// above and below.
int SidesBeyondInDeviceContext(const QRect& area, const IntPoint& point) {
    return (point.x < area.left() ? 1 : 0) | (point.x > area.right() ? 2 : 0) |
           (point.y < area.top() ? 4 : 0) | (point.y > area.bottom() ? 8 : 0);
}

// The points of an outline drawn within `area`, but of each run of points
// beyond one side of it only the first and last: the part of the outline
// between them, and the straight side that stands for it, lie beyond that
// side, so that the outline's fill and stroke within the area stay the same.
// The curves through `points`: a start point, then three points for each
// cubic segment (two control points and its end), as a device's Bézier calls
// give them.
QPainterPath BezierPathInDeviceContext(const IntPoint* points, int count) {
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(QPointF(points[i].x, points[i].y), QPointF(points[i + 1].x, points[i + 1].y),
                     QPointF(points[i + 2].x, points[i + 2].y));
    return path;
}

std::vector<IntPoint> WithinAreaInDeviceContext(const QRect& area, const IntPoint* points, int count) {
    std::vector<IntPoint> kept;
    kept.reserve(std::size_t(count));
    for (int i = 0; i < count;) {
        int sides = SidesBeyondInDeviceContext(area, points[i]);
        int end = i + 1;
        while (sides != 0 && end < count && (sides & SidesBeyondInDeviceContext(area, points[end])) != 0)
            sides &= SidesBeyondInDeviceContext(area, points[end++]);
        kept.push_back(points[i]);
        if (end - 1 > i) kept.push_back(points[end - 1]);
        i = end;
    }
    return kept;
}

// The outline of a straight stroke of `width` along the line, its ends
// square (`square`: reaching half the width past the end points) or flat,
// cut by the rectangle: the shape a painter inks for the stroke under that
// clip. Empty when the line has no length or the rectangle cuts it all.
QPolygonF ClippedStrokeOutline(const QLineF& line, qreal width, bool square, const QRectF& clip) {
    const qreal length = line.length();
    if (length <= 0 || width <= 0) return {};
    const QPointF along = (line.p2() - line.p1()) / length;
    const QPointF across(-along.y() * width / 2, along.x() * width / 2);
    const QPointF reach = square ? along * (width / 2) : QPointF();
    QPolygonF shape{line.p1() - reach - across, line.p2() + reach - across, line.p2() + reach + across,
                    line.p1() - reach + across};
    // Cut by each edge of the rectangle in turn (the outline is convex).
    auto cut = [&](auto inside, auto meet) {
        QPolygonF kept;
        for (qsizetype i = 0; i < shape.size(); ++i) {
            const QPointF a = shape[i], b = shape[(i + 1) % shape.size()];
            if (inside(a)) kept << a;
            if (inside(a) != inside(b)) kept << meet(a, b);
        }
        shape = kept;
    };
    auto atX = [](qreal x) {
        return [x](QPointF a, QPointF b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    auto atY = [](qreal y) {
        return [y](QPointF a, QPointF b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    cut([&](QPointF p) { return p.x() >= clip.left(); }, atX(clip.left()));
    cut([&](QPointF p) { return p.x() <= clip.right(); }, atX(clip.right()));
    cut([&](QPointF p) { return p.y() >= clip.top(); }, atY(clip.top()));
    cut([&](QPointF p) { return p.y() <= clip.bottom(); }, atY(clip.bottom()));
    return shape.size() >= 3 ? shape : QPolygonF();
}

QRect NormalizedInDeviceContext(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}
} // namespace

DeviceContext::DeviceContext(QImage* surface, DeviceWindow* window) : _surface(surface), _window(window) {}

DeviceContext DeviceContext::CreateCompatible(const DeviceContext& like) {
    DeviceContext context;
    context._state.antialias = like._state.antialias;
    return context;
}

Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap) {
    Bitmap* previous = _bitmap;
    _bitmap = bitmap;
    _surface = bitmap ? &bitmap->Image() : nullptr;
    return previous;
}

Color DeviceContext::SetTextColor(Color color) {
    Color previous = _state.textColor;
    _state.textColor = color;
    return previous;
}

int DeviceContext::SetCharacterExtra(int extra) {
    int previous = _state.characterExtra;
    _state.characterExtra = extra;
    return previous;
}

MixMode DeviceContext::SetMixMode(MixMode mode) {
    MixMode previous = _state.mix;
    _state.mix = mode;
    return previous;
}

IntPoint DeviceContext::SetWindowOrigin(int x, int y) {
    IntPoint previous = _state.windowOrigin;
    _state.windowOrigin = IntPoint{x, y};
    return previous;
}

IntPoint DeviceContext::SetViewportOrigin(int x, int y) {
    IntPoint previous = _state.viewportOrigin;
    _state.viewportOrigin = IntPoint{x, y};
    return previous;
}

IntPoint DeviceContext::DeviceToLogical(IntPoint device) const {
    return IntPoint{device.x - _state.viewportOrigin.x + _state.windowOrigin.x,
                    device.y - _state.viewportOrigin.y + _state.windowOrigin.y};
}

int DeviceContext::Save() {
    _saved.push_back(_state);
    return int(_saved.size());
}

bool DeviceContext::Restore(int level) {
    int count = int(_saved.size());
    int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count) return false;
    _state = _saved[target - 1];
    _saved.resize(target - 1);
    return true;
}

RegionKind DeviceContext::SelectClipRegion(const Region* region) {
    if (!region) {
        _state.clip.reset();
        return RegionKind::Simple;
    }
    _state.clip = region->Area();
    return region->Kind();
}

bool DeviceContext::GetClipRegion(Region& out) const {
    if (!_state.clip) return false;
    out.SetArea(*_state.clip);
    return true;
}

RegionKind DeviceContext::ClipBox(IntRect& out) const {
    QRect box = DeviceBounds();
    RegionKind kind = RegionKind::Simple;
    if (_state.clip) {
        Region clip;
        clip.SetArea(*_state.clip);
        kind = clip.Kind();
        box = _state.clip->boundingRect();
    }
    IntPoint topLeft = DeviceToLogical(IntPoint{box.left(), box.top()});
    out = IntRect{topLeft.x, topLeft.y, topLeft.x + box.width(), topLeft.y + box.height()};
    return box.isEmpty() ? RegionKind::Null : kind;
}

// One drawing call's painter: a painter of its own on the surface, or the
// painter someone holds open on it, whose state it saves and puts back (or,
// for the painter's sole user, leaves for the next call). It reports what the
// call changed to the context's listener.
class DeviceContext::Painting {
public:
    // `pen`, when given, is the pen the call strokes with (`hairlineWidth` as
    // PreparePen takes it).
    // `deferClip`: the call only gathers glyphs, so that the sole user's
    // clip may wait until they are drawn.
    Painting(const DeviceContext& dc, bool useMix, const Pen* pen = nullptr, int hairlineWidth = 0,
             bool deferClip = false)
        : _dc(dc), _painter(dc._sharedPainter ? dc._sharedPainter : &_own) {
        // Glyphs and lines held back for one run or path are drawn before
        // anything else is, under the painter's state they were gathered in.
        dc.FlushGathered();
        // A printer's engine writes its pen out again with each clip change:
        // the sole user hands the painter the call's pen before its clip, so
        // that the pen is written once, not the old one and then the new.
        if (pen && dc.DrawsAsSolePainterUser() && _painter->isActive())
            dc.PreparePen(*_painter, *pen, hairlineWidth);
        _active = dc.Begin(*_painter, useMix, deferClip);
        _restores = _active && _painter != &_own && !dc.DrawsAsSolePainterUser();
    }
    ~Painting() {
        if (_restores) _painter->restore();
    }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

    explicit operator bool() const { return _active; }
    QPainter& operator*() { return *_painter; }
    QPainter* operator->() { return _painter; }

    // The call changes the painter's clip, transform or mix for itself
    // alone: they are put back when it is done.
    void Isolate() {
        if (!_active || _restores || _painter == &_own) return;
        _painter->save();
        _restores = true;
    }

    // Reports a rectangle in the painter's present coordinates, grown by `margin` pixels.
    void Touched(const QRectF& area, int margin) {
        if (!_dc._changed) return;
        QRect device =
            _painter->transform().mapRect(area).toAlignedRect().adjusted(-margin, -margin, margin, margin);
        device &= _dc.DeviceBounds();
        if (_dc._state.clip) device &= _dc._state.clip->boundingRect();
        if (!device.isEmpty())
            _dc._changed(IntRect{device.left(), device.top(), device.right() + 1, device.bottom() + 1});
    }

private:
    const DeviceContext& _dc;
    QPainter _own;
    QPainter* _painter;
    bool _active = false;
    bool _restores = false;
};

bool DeviceContext::Begin(QPainter& painter, bool useMix, bool deferClip) const {
    if (&painter != _sharedPainter && (!_surface || _surface->isNull())) return false;
    if (&painter == _sharedPainter) {
        if (!painter.isActive()) return false;
        if (_solePainterUser) {
            ApplyToSolePainter(painter, useMix, deferClip);
            return true;
        }
        // The holder's clip stays in force; the context's own clip narrows it.
        painter.save();
        painter.resetTransform();
        painter.setOpacity(1.0);
        if (_state.clip)
            painter.setClipRegion(*_state.clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    } else {
        if (!painter.begin(_surface)) return false;
        if (_state.clip) painter.setClipRegion(*_state.clip);
    }
    painter.setRenderHint(QPainter::Antialiasing, _state.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, _state.antialias);
    painter.setCompositionMode(useMix ? CompositionFor(_state.mix) : QPainter::CompositionMode_SourceOver);
    painter.translate(_state.viewportOrigin.x - _state.windowOrigin.x,
                      _state.viewportOrigin.y - _state.windowOrigin.y);
    return true;
}

void DeviceContext::ApplyToSolePainter(QPainter& painter, bool useMix, bool deferClip) const {
    const QPoint translation(_state.viewportOrigin.x - _state.windowOrigin.x,
                             _state.viewportOrigin.y - _state.windowOrigin.y);
    const int composition = useMix ? CompositionFor(_state.mix) : QPainter::CompositionMode_SourceOver;
    const bool fresh = !_applied.valid;
    if (fresh) painter.setOpacity(1.0);
    if (fresh || _applied.clip != _state.clip) {
        // The clip is in device pixels: it is set under no transform. A
        // painter without one (a page drawn at its origin) keeps it, as a
        // printer's engine writes its graphics state out again for every
        // transform it is handed.
        const bool moved = fresh || !_applied.translation.isNull();
        _applied.clip = _state.clip;
        if (deferClip && !moved) {
            // The printer's engine writes the clip at once, with the pen the
            // painter holds then, and the pen again when the lines drawn
            // after the glyphs change it: the clip waits for the glyphs to
            // be drawn, after the pen of the lines gathered with them.
            _applied.clipPending = true;
        } else {
            if (moved) painter.resetTransform();
            SetPainterClip(painter, _state.clip);
            _applied.clipPending = false;
            if (moved) _applied.valid = false;
        }
    } else if (!deferClip) {
        ApplyPendingClip(painter);
    }
    if (!_applied.valid || _applied.translation != translation) {
        painter.setTransform(QTransform::fromTranslate(translation.x(), translation.y()));
        _applied.translation = translation;
    }
    if (fresh || _applied.antialias != _state.antialias) {
        painter.setRenderHint(QPainter::Antialiasing, _state.antialias);
        painter.setRenderHint(QPainter::TextAntialiasing, _state.antialias);
        _applied.antialias = _state.antialias;
    }
    if (fresh || _applied.composition != composition) {
        painter.setCompositionMode(QPainter::CompositionMode(composition));
        _applied.composition = composition;
    }
    _applied.valid = true;
}

void DeviceContext::SetPainterClip(QPainter& painter, const std::optional<QRegion>& clip) const {
    // A clip that holds the whole sheet the device can mark cuts nothing: the
    // painter goes unclipped, which a printer's engine writes as no clip path
    // at all rather than the page's outline again after every narrower clip.
    // A printable area within the paper's margins is kept as a clip: the
    // engine would paint past it.
    if (clip && !ClipHoldsDevice(*clip))
        painter.setClipRegion(*clip, Qt::ReplaceClip);
    else
        painter.setClipping(false);
}

void DeviceContext::ApplyPendingClip(QPainter& painter) const {
    if (!_applied.clipPending || !_applied.valid) return;
    _applied.clipPending = false;
    // The clip is in device pixels.
    const QTransform held = painter.transform();
    const bool moved = !held.isIdentity();
    if (moved) painter.resetTransform();
    SetPainterClip(painter, _applied.clip);
    if (moved) painter.setTransform(held);
}

bool DeviceContext::ClipHoldsDevice(const QRegion& clip) const {
    return clip.rectCount() == 1 && clip.boundingRect().contains(SheetBounds());
}

void DeviceContext::PreparePen(QPainter& painter, const Pen& pen, int hairlineWidth) const {
    if (pen.GetStyle() == Pen::Style::Null) {
        painter.setPen(Qt::NoPen);
        return;
    }
    // The last pen made is kept: most calls stroke with the pen of the one
    // before, and the painter then finds it unchanged at once.
    struct MadePen {
        Pen pen = Pen::StockNull();
        int hairlineWidth = -1;
        int leastLineWidth = 0;
        QPen made;
    };
    static MadePen& last = *new MadePen;
    if (last.hairlineWidth == hairlineWidth && last.leastLineWidth == _leastLineWidth &&
        last.pen.GetStyle() == pen.GetStyle() && last.pen.GetCap() == pen.GetCap() &&
        last.pen.IsGeometric() == pen.IsGeometric() && last.pen.Width() == pen.Width() &&
        last.pen.GetColor() == pen.GetColor()) {
        painter.setPen(last.made);
        return;
    }
    QPen qpen(ToQColor(pen.GetColor()));
    if (pen.IsThin()) {
        // One-pixel stroke on pixel coordinates; the flat cap leaves out the end pixel.
        qpen.setWidth(hairlineWidth);
        qpen.setCapStyle(Qt::FlatCap);
        if (pen.GetStyle() != Pen::Style::Solid) qpen.setDashPattern(DashPattern(pen.GetStyle()));
    } else {
        qpen.setWidth(pen.Width());
        qpen.setCapStyle(pen.GetCap() == Pen::Cap::Flat     ? Qt::FlatCap
                         : pen.GetCap() == Pen::Cap::Square ? Qt::SquareCap
                                                            : Qt::RoundCap);
        qpen.setJoinStyle(Qt::MiterJoin);
        if (pen.GetStyle() != Pen::Style::Solid) qpen.setDashPattern(WideDashPattern(pen, _leastLineWidth));
    }
    last = MadePen{pen, hairlineWidth, _leastLineWidth, qpen};
    painter.setPen(qpen);
}

// The painter's own dasher starts the pattern where the clip lets the path
// in, so a repaint of one tile would put the dashes elsewhere than a drawing
// of the whole window does. On a surface of pixels the dashes are laid out
// here along the whole path from its start, and only then clipped.
bool DeviceContext::LaysOutDashes(const Pen& pen, const QPainterPath& outline) const {
    if (_vector || pen.GetStyle() == Pen::Style::Solid || pen.GetStyle() == Pen::Style::Null) return false;
    const QRectF bounds = outline.controlPointRect();
    return bounds.width() <= kLaidOutDashesLimit && bounds.height() <= kLaidOutDashesLimit;
}

bool DeviceContext::StrokeLaidOutDashes(QPainter& painter, const QPainterPath& path, const Pen& pen) const {
    if (!LaysOutDashes(pen, path)) return false;
    const QColor color = ToQColor(pen.GetColor());
    if (pen.IsThin()) {
        painter.setPen(QPen(color, 0));
        painter.drawPoints(DashedOutlinePixels(path, pen.GetStyle()));
    } else {
        painter.fillPath(DashedOutlineArea(path, pen, _leastLineWidth), color);
    }
    return true;
}

Pen DeviceContext::LinePen() const {
    const Pen& pen = _state.pen;
    if (_leastLineWidth <= 1 || pen.GetStyle() == Pen::Style::Null) return pen;
    if (!pen.IsThin() && pen.Width() >= _leastLineWidth) return pen;
    // A hairline widened: round ends, so that the short strokes of a
    // flattened curve join without notches.
    const Pen::Cap cap = pen.IsThin() ? Pen::Cap::Round : pen.GetCap();
    return Pen(pen.GetStyle(), cap, true, _leastLineWidth, pen.GetColor());
}

void DeviceContext::PrepareBrush(QPainter& painter, const Brush& brush) const {
    // Set only when it differs: a painter marks any brush it is given as a
    // change, and a printer's engine writes it out again.
    const QBrush wanted = brush.IsHollow() ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.GetColor()));
    if (painter.brush() != wanted) painter.setBrush(wanted);
}

bool DeviceContext::LineTo(int x, int y) {
    IntPoint from = _state.position;
    _state.position = IntPoint{x, y};
    Pen pen = LinePen();
    // A widened hairline along an axis (a stem, a staff or bar line) ends
    // square at its end points, as the hairline does; round ends are for the
    // short strokes of a flattened curve.
    if (_state.pen.IsThin() && !pen.IsThin() && (from.x == x || from.y == y))
        pen = Pen(pen.GetStyle(), Pen::Cap::Flat, true, pen.Width(), pen.GetColor());
    // A widened hairline runs through the pixels' centres, as the hairline
    // does, so that it covers whole pixels on both sides.
    const QLineF stroke = StrokeThroughCentres(from, IntPoint{x, y}, _state.pen.IsThin() ? 0.5 : 0.0);
    if (!_gatheredLines.lines.empty()) {
        // Joins the lines gathered before it when the painter holds its pen.
        if (!pen.IsThin() && GatherLine(stroke, pen, 0)) return true;
        if (pen.IsThin() && _vector && GatherLine(stroke, pen, 1)) return true;
    } else if (!_gathered.indexes.isEmpty() || !_gatheredFills.empty()) {
        // Waits behind the glyphs or fills gathered before it, for the lines after it.
        if (!pen.IsThin() && StartLinesAfterGlyphs(stroke, pen, 0)) return true;
        if (pen.IsThin() && _vector && StartLinesAfterGlyphs(stroke, pen, 1)) return true;
    }
    if (FillsClippedStroke(pen, stroke)) return true;
    // A hairline on a device of shapes is one device pixel wide: its pen is
    // made so at once, as a printer writes out every pen it is given.
    const bool vectorHairline = pen.IsThin() && _vector;
    const bool prepared = pen.GetStyle() != Pen::Style::Null && (!pen.IsThin() || vectorHairline);
    Painting painting(*this, true, prepared ? &pen : nullptr, vectorHairline ? 1 : 0);
    if (!painting) return false;
    QPainter& painter = *painting;
    if (pen.GetStyle() == Pen::Style::Null) {
        painter.setPen(Qt::NoPen);
        return true;
    }
    if (!vectorHairline) PreparePen(painter, pen);
    painting.Touched(QRectF(NormalizedInDeviceContext(from.x, from.y, x, y)), pen.Width() + 1);
    if (!pen.IsThin()) {
        // A stroke along the exact segment: the flat cap ends it at the end point.
        QPainterPath path(stroke.p1());
        path.lineTo(stroke.p2());
        if (!StrokeLaidOutDashes(painter, path, pen)) DrawStroke(painter, stroke, pen, 0);
        return true;
    }
    if (vectorHairline) {
        // A line one device pixel wide; the flat cap leaves out the end pixel.
        PreparePen(painter, pen, 1);
        DrawStroke(painter, stroke, pen, 1);
        return true;
    }
    painter.setPen(QPen(ToQColor(_state.pen.GetColor()), 0));
    const QRect surface(0, 0, painter.device()->width(), painter.device()->height());
    const QRect visible = painter.transform().inverted().mapRect(surface);
    painter.drawPoints(ThinLinePixels(from, IntPoint{x, y}, _state.pen.GetStyle(), visible));
    return true;
}

bool DeviceContext::FillsClippedStroke(const Pen& pen, const QLineF& stroke) {
    // A printer's engine writes a clip out with the whole graphics state
    // again (pen, brush, the saved state around it), before and after the
    // line: a wide line cut by a clip of one rectangle (a beam's ends cut
    // upright) is filled as the shape the clip leaves of its stroke, under
    // the clip the painter holds, when that one cuts nothing.
    if (!_vector || !DrawsAsSolePainterUser() || !_applied.valid || pen.IsThin() ||
        pen.GetStyle() != Pen::Style::Solid || pen.GetCap() == Pen::Cap::Round || !_state.clip ||
        _state.clip->rectCount() != 1 || ClipHoldsDevice(*_state.clip) ||
        (_applied.clip && !ClipHoldsDevice(*_applied.clip)))
        return false;
    const QPoint translation(_state.viewportOrigin.x - _state.windowOrigin.x,
                             _state.viewportOrigin.y - _state.windowOrigin.y);
    const QRectF area = QRectF(_state.clip->boundingRect()).translated(-translation);
    const QPolygonF shape = ClippedStrokeOutline(stroke, pen.Width(), pen.GetCap() == Pen::Cap::Square, area);
    if (shape.isEmpty()) return stroke.length() > 0;
    if (GatherFill(shape, pen.GetColor())) return true;
    // The painter keeps the clip it holds, which cuts nothing.
    std::optional<QRegion> clip = std::move(_state.clip);
    _state.clip = _applied.clip;
    {
        Painting painting(*this, true);
        if (painting) {
            painting->setPen(Qt::NoPen);
            PrepareBrush(*painting, Brush::Solid(pen.GetColor()));
            painting->drawPolygon(shape, Qt::OddEvenFill);
            painting.Touched(shape.boundingRect(), 1);
        }
    }
    _state.clip = std::move(clip);
    return true;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    QRect r = NormalizedInDeviceContext(left, top, right, bottom);
    if (r.isEmpty()) return true;
    Painting painting(*this, true);
    if (!painting) return false;
    QPainter& painter = *painting;
    // A frame is a line; a filled rectangle keeps its edge where it is.
    const Pen pen = _state.brush.IsHollow() ? LinePen() : _state.pen;
    if (_state.brush.IsHollow() && pen.IsThin() && pen.GetStyle() == Pen::Style::Solid && !_vector &&
        !_state.antialias) {
        // A one-pixel frame is filled as the pixels of its four edges: a
        // stroke cut by the surface's edge (a cell of the page repainted
        // alone) loses the pixel of its last corner, which the whole frame has.
        const QRegion ring = QRegion(r).subtracted(QRegion(r.adjusted(1, 1, -1, -1)));
        for (const QRect& edge : ring)
            painter.fillRect(edge, ToQColor(pen.GetColor()));
        painting.Touched(QRectF(r), pen.Width() + 1);
        return true;
    }
    painting.Touched(QRectF(r), pen.Width() + 1);
    const QRect frame(r.left(), r.top(), r.width() - 1, r.height() - 1);
    QPainterPath outline;
    outline.addRect(QRectF(frame));
    if (LaysOutDashes(pen, outline)) {
        if (!_state.brush.IsHollow()) {
            painter.setPen(Qt::NoPen);
            PrepareBrush(painter, _state.brush);
            painter.drawRect(frame);
        }
        StrokeLaidOutDashes(painter, outline, pen);
        return true;
    }
    PreparePen(painter, pen);
    PrepareBrush(painter, _state.brush);
    painter.drawRect(frame);
    return true;
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
    QRect r = NormalizedInDeviceContext(left, top, right, bottom);
    if (r.isEmpty()) return true;
    QRegion inside(r, QRegion::Ellipse);
    const int ring = ShapeOutlineWidth(_state.pen, _state.brush, _leastLineWidth);
    QRegion inner = r.width() > 2 * ring && r.height() > 2 * ring
                        ? QRegion(r.adjusted(ring, ring, -ring, -ring), QRegion::Ellipse)
                        : QRegion();
    const QRect frame(r.left(), r.top(), r.width() - 1, r.height() - 1);
    QPainterPath outline;
    outline.addEllipse(QRectF(frame));
    return DrawShape(inside, inner, outline, [&](QPainter& painter) { painter.drawEllipse(frame); });
}

bool DeviceContext::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    QRect r = NormalizedInDeviceContext(left, top, right, bottom);
    if (r.isEmpty()) return true;
    double rx = std::abs(ellipseWidth) / 2.0, ry = std::abs(ellipseHeight) / 2.0;
    QRegion inside = RoundedRegion(r, rx, ry);
    const int ring = ShapeOutlineWidth(_state.pen, _state.brush, _leastLineWidth);
    QRegion inner = r.width() > 2 * ring && r.height() > 2 * ring
                        ? RoundedRegion(r.adjusted(ring, ring, -ring, -ring), std::max(0.0, rx - ring),
                                        std::max(0.0, ry - ring))
                        : QRegion();
    const QRect frame(r.left(), r.top(), r.width() - 1, r.height() - 1);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(frame), rx, ry);
    return DrawShape(inside, inner, outline,
                     [&](QPainter& painter) { painter.drawRoundedRect(frame, rx, ry); });
}

bool DeviceContext::DrawShape(const QRegion& inside, const QRegion& inner, const QPainterPath& outline,
                              const std::function<void(QPainter&)>& drawWide) {
    Painting painting(*this, true);
    if (!painting) return false;
    QPainter& painter = *painting;
    painting.Touched(QRectF(inside.boundingRect()), _state.pen.Width() + 1);
    const Pen pen = _state.brush.IsHollow() ? LinePen() : _state.pen;
    if (LaysOutDashes(pen, outline)) {
        if (!_state.brush.IsHollow()) {
            painter.setPen(Qt::NoPen);
            PrepareBrush(painter, _state.brush);
            drawWide(painter);
        }
        StrokeLaidOutDashes(painter, outline, pen);
        return true;
    }
    if (!_state.pen.IsThin()) {
        PreparePen(painter, _state.brush.IsHollow() ? LinePen() : _state.pen);
        PrepareBrush(painter, _state.brush);
        drawWide(painter);
        return true;
    }
    bool noPen = _state.pen.GetStyle() == Pen::Style::Null;
    if (!noPen && _state.pen.GetStyle() != Pen::Style::Solid) {
        // A dashed outline is stroked along the shape, so that its gaps show.
        PreparePen(painter, _state.brush.IsHollow() ? LinePen() : _state.pen);
        PrepareBrush(painter, _state.brush);
        drawWide(painter);
        return true;
    }
    // Thin solid outlines as regions (one pixel, or the least line width for
    // a frame): the shape's pixels stay inside its rectangle.
    painting.Isolate();
    if (!_state.brush.IsHollow()) {
        painter.save();
        painter.setClipRegion(noPen ? inside : inner, Qt::IntersectClip);
        painter.fillRect(inside.boundingRect(), ToQColor(_state.brush.GetColor()));
        painter.restore();
    }
    if (!noPen) {
        painter.setClipRegion(inside.subtracted(inner), Qt::IntersectClip);
        painter.fillRect(inside.boundingRect(), ToQColor(_state.pen.GetColor()));
    }
    return true;
}

bool DeviceContext::Polygon(const IntPoint* points, int count) {
    if (!points || count < 2) return false;
    const Pen pen = LinePen();
    Painting painting(*this, true, &pen);
    if (!painting) return false;
    QPainter& painter = *painting;
    PreparePen(painter, pen);
    PrepareBrush(painter, _state.brush);
    // A printer's engine writes out every point as text. The part of the
    // outline the clip cuts off (a tie's that runs on into the next system)
    // is left out beyond the reach of its stroke.
    std::vector<IntPoint> clipped;
    if (_vector && _state.clip && _state.clip->rectCount() == 1) {
        const int reach = std::max(pen.Width(), _leastLineWidth) + kClippedOutlineSpare;
        const QPoint translation(_state.viewportOrigin.x - _state.windowOrigin.x,
                                 _state.viewportOrigin.y - _state.windowOrigin.y);
        const QRect area =
            _state.clip->boundingRect().translated(-translation).adjusted(-reach, -reach, reach, reach);
        clipped = WithinAreaInDeviceContext(area, points, count);
        points = clipped.data();
        count = int(clipped.size());
    }
    // The points inside a level or upright run (a flattened curve running
    // level for a few steps) are left out of the outline, which is the same
    // without them.
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QPoint point(points[i].x, points[i].y);
        if (_vector && !polygon.isEmpty() && i + 1 < count &&
            InsideStraightRunInDeviceContext(polygon.back(), point, QPoint(points[i + 1].x, points[i + 1].y)))
            continue;
        polygon << point;
    }
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painting.Touched(QRectF(polygon.boundingRect()), pen.Width() + 1);
    return true;
}

bool DeviceContext::PolyBezier(const IntPoint* points, int count) {
    if (!points || count < 4 || (count - 1) % 3 != 0) return false;
    Painting painting(*this, true);
    if (!painting) return false;
    QPainter& painter = *painting;
    const Pen pen = LinePen();
    PreparePen(painter, pen);
    painter.setBrush(Qt::NoBrush);
    const QPainterPath path = BezierPathInDeviceContext(points, count);
    painter.drawPath(path);
    painting.Touched(path.controlPointRect(), pen.Width() + 1);
    return true;
}

bool DeviceContext::PolyBezierShape(const IntPoint* points, int count) {
    if (!points || count < 4 || (count - 1) % 3 != 0) return false;
    const Pen pen = LinePen();
    Painting painting(*this, true, &pen);
    if (!painting) return false;
    QPainter& painter = *painting;
    PreparePen(painter, pen);
    PrepareBrush(painter, _state.brush);
    QPainterPath path = BezierPathInDeviceContext(points, count);
    path.setFillRule(Qt::OddEvenFill);
    path.closeSubpath();
    painter.drawPath(path);
    painting.Touched(path.controlPointRect(), pen.Width() + 1);
    return true;
}

bool DeviceContext::FillRect(const IntRect& rect, const Brush& brush) {
    QRect r = NormalizedInDeviceContext(rect.left, rect.top, rect.right, rect.bottom);
    if (r.isEmpty() || brush.IsHollow()) return true;
    Painting painting(*this, false);
    if (!painting) return false;
    QPainter& painter = *painting;
    if (_vector && DrawsAsSolePainterUser()) {
        // A printer's painter fills a rectangle by swapping its pen and brush
        // out and back, which its engine writes out each time: the sole user
        // sets the ones the fill needs and leaves them for the next call.
        painter.setPen(Qt::NoPen);
        PrepareBrush(painter, brush);
        painter.drawRect(r);
    } else {
        painter.fillRect(r, ToQColor(brush.GetColor()));
    }
    painting.Touched(QRectF(r), 0);
    return true;
}

bool DeviceContext::FillRegion(const Region& region, const Brush& brush) {
    if (region.IsEmpty() || brush.IsHollow()) return true;
    Painting painting(*this, true);
    if (!painting) return false;
    painting.Isolate();
    QPainter& painter = *painting;
    painter.setClipRegion(region.Area(), Qt::IntersectClip);
    painter.fillRect(region.Area().boundingRect(), ToQColor(brush.GetColor()));
    painting.Touched(QRectF(region.Area().boundingRect()), 0);
    return true;
}

bool DeviceContext::InvertRegion(const Region& region) {
    if (region.IsEmpty()) return true;
    Painting painting(*this, false);
    if (!painting) return false;
    painting.Isolate();
    QPainter& painter = *painting;
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setClipRegion(region.Area(), Qt::IntersectClip);
    painter.fillRect(region.Area().boundingRect(), Qt::black);
    painting.Touched(QRectF(region.Area().boundingRect()), 0);
    return true;
}

namespace {
// The measured extents of a font's texts: a page measures the same texts
// (numbers, names) again and again, and each measurement lays the text out.
// A number (its measures', its pages') takes the sum of its digits' advances
// where the font's digits are shown to add up so, as they do in a font that
// neither kerns nor joins them: a page holds many numbers, each laid out once.
class TextExtentsOfFont {
public:
    explicit TextExtentsOfFont(const QFont& font) : _metrics(font) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            _digitAdvances[digit - u'0'] = _metrics.horizontalAdvance(QChar(digit));
        const QString probes[] = {QStringLiteral("0123456789"), QStringLiteral("9876543210"),
                                  QStringLiteral("1111"), QStringLiteral("1010"), QStringLiteral("7474")};
        _digitsAddUp = true;
        for (const QString& probe : probes)
            _digitsAddUp = _digitsAddUp && _metrics.horizontalAdvance(probe) == DigitsAdvance(probe);
    }

    TextExtent Of(const QString& string) {
        if (_digitsAddUp && !string.isEmpty() && IsNumber(string))
            return TextExtent{DigitsAdvance(string), _metrics.height()};
        constexpr qsizetype kMostTexts = 4096;
        auto found = _extents.constFind(string);
        if (found != _extents.constEnd()) return *found;
        if (_extents.size() >= kMostTexts) _extents.clear();
        const TextExtent extent{string.isEmpty() ? 0 : _metrics.horizontalAdvance(string), _metrics.height()};
        _extents.insert(string, extent);
        return extent;
    }

    // The font's metrics, made once for its texts.
    const QFontMetrics& Metrics() const { return _metrics; }
    // Whether a number's advance is the sum of its digits' in this font.
    bool DigitsAddUp() const { return _digitsAddUp; }
    int DigitAdvance(QChar digit) const { return _digitAdvances[digit.unicode() - u'0']; }
    static bool IsNumber(const QString& string) {
        return std::all_of(string.begin(), string.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    }

private:
    int DigitsAdvance(const QString& digits) const {
        int advance = 0;
        for (QChar digit : digits)
            advance += _digitAdvances[digit.unicode() - u'0'];
        return advance;
    }

    QFontMetrics _metrics;
    int _digitAdvances[10] = {};
    bool _digitsAddUp = false;
    QHash<QString, TextExtent> _extents;
};
} // namespace

bool DeviceContext::TextOut(int x, int y, const char* text, int length) {
    QString string = TextFromWindows1252(text, length);
    const bool gathers = GathersGlyphs();
    if (gathers && GatherGlyphs(x, y, string)) return true;
    Painting painting(*this, false, nullptr, 0, gathers);
    if (!painting) return false;
    QPainter& painter = *painting;
    const QFont font = _state.font.ForDrawing(_state.antialias, _state.characterExtra);
    if (_state.font.Escapement() != 0) {
        painting.Isolate();
        painter.translate(x, y);
        painter.rotate(-_state.font.Escapement() / 10.0);
        x = y = 0;
    }
    if (!_state.transparent) {
        QFontMetrics metrics(font);
        painter.fillRect(QRect(x, y - metrics.ascent(), metrics.horizontalAdvance(string), metrics.height()),
                         ToQColor(_state.backgroundColor));
    }
    const QColor textColor = ToQColor(_state.textColor);
    // A text takes only its colour from the pen: the sole user's painter
    // keeps a line's pen of that colour rather than having a new one written.
    if (!DrawsAsSolePainterUser() || painter.pen().style() != Qt::SolidLine ||
        painter.pen().color() != textColor)
        painter.setPen(textColor);
    if (!DrawAsGlyphs(painter, font, x, y, string, gathers)) {
        ApplyPendingClip(painter);
        painter.setFont(font);
        painter.drawText(QPoint(x, y), string);
    }
    if (_changed) {
        // Ink may reach past the advance (overhangs, slanted and music glyphs).
        QFontMetrics metrics(font);
        QRect ink = metrics.boundingRect(string) |
                    QRect(0, -metrics.ascent(), metrics.horizontalAdvance(string), metrics.height());
        painting.Touched(QRectF(ink.translated(x, y)), metrics.height() / 4 + 2);
    }
    return true;
}

namespace {
// A font's glyphs as a printer draws them one by one: the font's own face
// and the index of each character's glyph in it, so that a character is
// drawn without laying out a text. Kept per font.
class GlyphsOfFont {
public:
    explicit GlyphsOfFont(const QFont& font) : _face(QRawFont::fromFont(font)) {}

    // The glyph of a character, or 0 when the face has none (another face
    // would stand in for it in a text).
    quint32 Glyph(QChar character) {
        auto found = _glyphs.constFind(character.unicode());
        if (found != _glyphs.constEnd()) return *found;
        quint32 glyph = 0;
        if (_face.isValid()) {
            const QList<quint32> glyphs = _face.glyphIndexesForString(QString(character));
            if (glyphs.size() == 1) glyph = glyphs.front();
        }
        _glyphs.insert(character.unicode(), glyph);
        return glyph;
    }
    const QRawFont& Face() const { return _face; }

private:
    QRawFont _face;
    QHash<char16_t, quint32> _glyphs;
};

// A font's texts as a printer draws them: each text laid out once, as a text
// drawn on a printer is, and kept as its glyphs and their places from the
// start of its baseline, so that a text drawn again (a staff's name on every
// system) is not laid out again. Only a text laid out as one left-to-right
// run of glyphs of one face is kept so; any other is drawn as a text.
class LaidOutTextsOfFont {
public:
    struct Text {
        bool kept = false;
        QRawFont face;
        QList<quint32> indexes;
        QList<QPointF> places;
    };

    explicit LaidOutTextsOfFont(const QFont& font) : _font(font) {}

    const Text& Of(const QString& string) {
        constexpr qsizetype kMostTexts = 4096;
        auto found = _texts.constFind(string);
        if (found != _texts.constEnd()) return *found;
        if (_texts.size() >= kMostTexts) _texts.clear();
        return *_texts.insert(string, LayOut(string));
    }

private:
    Text LayOut(const QString& string) const {
        Text text;
        QTextLayout layout(string, _font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid()) return text;
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1) return text;
        const QGlyphRun& run = runs.front();
        if (run.isRightToLeft() || run.overline() || run.underline() || run.strikeOut() ||
            run.glyphIndexes().size() != run.positions().size())
            return text;
        text.face = run.rawFont();
        text.indexes = run.glyphIndexes();
        const QPointF baseline(line.x(), line.y() + line.ascent());
        for (const QPointF& place : run.positions())
            text.places.append(place - baseline);
        text.kept = true;
        return text;
    }

    QFont _font;
    QHash<QString, Text> _texts;
};

} // namespace

bool DeviceContext::GlyphsOfText(const QFont& font, int x, int y, const QString& string, QRawFont& face,
                                 QList<quint32>& indexes, QList<QPointF>& positions) const {
    // A screen's pixels come from the text drawing they always have; lines
    // under or through a text are the text's.
    if (!_vector || string.isEmpty() || font.underline() || font.strikeOut() || font.overline()) return false;
    // A number's digits stand one after another, each its advance and the
    // extra spacing on from the one before, where the digits add up so.
    const QFont unspaced = _state.font.ForDrawing(_state.antialias, 0);
    GlyphsOfFont& glyphs = TableOfFont<GlyphsOfFont>(unspaced);
    if (string.size() > 1 &&
        !(TextExtentsOfFont::IsNumber(string) && TableOfFont<TextExtentsOfFont>(unspaced).DigitsAddUp())) {
        // Any other text: its glyphs where its layout puts them, when they
        // are of the font's own face.
        const LaidOutTextsOfFont::Text& text = TableOfFont<LaidOutTextsOfFont>(font).Of(string);
        if (!text.kept || text.face != glyphs.Face()) return false;
        indexes.append(text.indexes);
        for (const QPointF& place : text.places)
            positions.append(QPointF(x + place.x(), y + place.y()));
        face = glyphs.Face();
        return true;
    }
    const qsizetype first = indexes.size();
    int advance = 0;
    for (QChar character : string) {
        const quint32 glyph = glyphs.Glyph(character);
        if (glyph == 0) {
            indexes.resize(first);
            positions.resize(first);
            return false;
        }
        indexes.append(glyph);
        positions.append(QPointF(x + advance, y));
        if (string.size() > 1)
            advance +=
                TableOfFont<TextExtentsOfFont>(unspaced).DigitAdvance(character) + _state.characterExtra;
    }
    face = glyphs.Face();
    return true;
}

bool DeviceContext::DrawAsGlyphs(QPainter& painter, const QFont& font, int x, int y, const QString& string,
                                 bool gather) const {
    QRawFont face;
    QList<quint32> indexes;
    QList<QPointF> positions;
    if (!GlyphsOfText(font, x, y, string, face, indexes, positions)) return false;
    if (gather) {
        // The painter now holds the state the glyphs are drawn in: they wait
        // for the glyphs that follow in that state.
        _gathered.face = face;
        _gathered.font = _state.font.ForDrawing(_state.antialias, 0);
        _gathered.color = _state.textColor;
        _gathered.indexes = std::move(indexes);
        _gathered.positions = std::move(positions);
        return true;
    }
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
    return true;
}

bool DeviceContext::GathersGlyphs() const {
    return _vector && DrawsAsSolePainterUser() && !_changed && _state.transparent &&
           _state.font.Escapement() == 0;
}

bool DeviceContext::PainterHoldsTextState() const {
    if (!_applied.valid) return false;
    const QPoint translation(_state.viewportOrigin.x - _state.windowOrigin.x,
                             _state.viewportOrigin.y - _state.windowOrigin.y);
    if (_applied.translation != translation || _applied.antialias != _state.antialias ||
        _applied.composition != QPainter::CompositionMode_SourceOver || _applied.clip != _state.clip)
        return false;
    // The glyphs are drawn in the colour of the pen the painter holds, which
    // the gathered lines set.
    return _gatheredLines.lines.empty() || _gatheredLines.pen.GetColor() == _state.textColor;
}

bool DeviceContext::GlyphsApartFromLines(const QString& string, const QList<QPointF>& positions) const {
    if (_gatheredLines.shadedAreas.empty() && _gatheredFills.empty()) return true;
    // Glyphs that stand one for each character (single characters, numbers,
    // texts laid out without ligatures) are measured character by character;
    // any other text is not gathered over lines.
    if (positions.size() != string.size()) return false;
    constexpr qreal kSpare = 2.0;
    const QFont unspaced = _state.font.ForDrawing(_state.antialias, 0);
    for (qsizetype i = 0; i < string.size(); ++i) {
        const GlyphBox box = MeasureGlyph(unspaced, string[i]);
        const QRectF ink = QRectF(positions[i].x() + box.originX, positions[i].y() - box.originY,
                                  box.blackBoxX, box.blackBoxY)
                               .adjusted(-kSpare, -kSpare, kSpare, kSpare);
        for (const QRectF& area : _gatheredLines.shadedAreas)
            if (area.intersects(ink)) return false;
        if (!ApartFromGatheredFills(ink)) return false;
    }
    return true;
}

bool DeviceContext::GatherGlyphs(int x, int y, const QString& string) {
    if (_gathered.indexes.isEmpty() && _gatheredLines.lines.empty() && _gatheredFills.empty()) return false;
    if (!_gathered.indexes.isEmpty() && _gathered.color != _state.textColor) return false;
    // The painter must hold what this text would set.
    if (!PainterHoldsTextState()) return false;
    const QFont font = _state.font.ForDrawing(_state.antialias, _state.characterExtra);
    const QFont unspaced = _state.font.ForDrawing(_state.antialias, 0);
    if (!_gathered.indexes.isEmpty() && unspaced != _gathered.font) return false;
    if (_gathered.indexes.isEmpty()) {
        // The first glyphs, before the gathered lines: the painter's pen
        // must be one the text would keep.
        const QPen held = _sharedPainter->pen();
        if (held.style() != Qt::SolidLine || held.color() != ToQColor(_state.textColor)) return false;
    }
    QRawFont face;
    QList<quint32> indexes;
    QList<QPointF> positions;
    if (!GlyphsOfText(font, x, y, string, face, indexes, positions) ||
        !GlyphsApartFromLines(string, positions))
        return false;
    if (_gathered.indexes.isEmpty()) {
        _gathered.face = face;
        _gathered.font = unspaced;
        _gathered.color = _state.textColor;
    }
    _gathered.indexes.append(indexes);
    _gathered.positions.append(positions);
    return true;
}

// The painter holds what a line would set: its clip, origin, hints and composition.
bool DeviceContext::PainterHoldsLineState() const {
    const QPoint translation(_state.viewportOrigin.x - _state.windowOrigin.x,
                             _state.viewportOrigin.y - _state.windowOrigin.y);
    return _applied.translation == translation && _applied.antialias == _state.antialias &&
           _applied.composition == CompositionFor(_state.mix) && _applied.clip == _state.clip;
}

void DeviceContext::StartGatheredLines(const QLineF& line, const Pen& pen, int hairlineWidth) {
    _gatheredLines.pen = pen;
    _gatheredLines.hairlineWidth = hairlineWidth;
    _gatheredLines.lines.assign(1, line);
    _gatheredLines.areas.assign(1, StrokeArea(line, pen, hairlineWidth));
    const bool wholePixels = CoversWholePixels(line, pen, hairlineWidth);
    _gatheredLines.shadedAreas.clear();
    if (!wholePixels) _gatheredLines.shadedAreas.push_back(_gatheredLines.areas[0]);
}

bool DeviceContext::StartLinesAfterGlyphs(const QLineF& line, const Pen& pen, int hairlineWidth) {
    if (!GathersLines() || !_applied.valid || !_sharedPainter || !_sharedPainter->isActive() ||
        (!_gathered.indexes.isEmpty() && pen.GetColor() != _gathered.color))
        return false;
    if (!PainterHoldsLineState()) return false;
    // Drawn before the gathered fills: it may not shade pixels they shade.
    if (!ApartFromGatheredFills(StrokeArea(line, pen, hairlineWidth),
                                CoversWholePixels(line, pen, hairlineWidth), pen.GetColor()))
        return false;
    PreparePen(*_sharedPainter, pen, hairlineWidth);
    StartGatheredLines(line, pen, hairlineWidth);
    return true;
}

void DeviceContext::DrawStroke(QPainter& painter, const QLineF& line, const Pen& pen, int hairlineWidth) {
    if (!GathersLines()) {
        if (_vector || pen.IsThin() || !DrawnWholeInScratch(painter, line, pen)) painter.drawLine(line);
        return;
    }
    // The painter holds the state and pen the line is drawn with: it waits
    // for the lines that follow with them.
    StartGatheredLines(line, pen, hairlineWidth);
}

bool DeviceContext::GathersLines() const {
    return _vector && DrawsAsSolePainterUser() && !_changed && _state.pen.GetStyle() == Pen::Style::Solid;
}

bool DeviceContext::GatherLine(const QLineF& line, const Pen& pen, int hairlineWidth) {
    if (_gatheredLines.lines.size() >= kMostGatheredLines || !GathersLines() || !_applied.valid) return false;
    if (_gatheredLines.hairlineWidth != hairlineWidth || _gatheredLines.pen.GetStyle() != pen.GetStyle() ||
        _gatheredLines.pen.GetCap() != pen.GetCap() ||
        _gatheredLines.pen.IsGeometric() != pen.IsGeometric() || _gatheredLines.pen.Width() != pen.Width() ||
        _gatheredLines.pen.GetColor() != pen.GetColor())
        return false;
    if (!PainterHoldsLineState()) return false;
    // Strokes of one path that touch the same pixels would be shaded as one
    // shape there, not one over the other: a line near any gathered starts
    // a path of its own, unless both cover whole pixels only, which shade
    // them alike in one path or in two.
    const QRectF area = StrokeArea(line, pen, hairlineWidth);
    const bool wholePixels = CoversWholePixels(line, pen, hairlineWidth);
    // (A line covering whole pixels need only keep apart from the others.)
    const std::vector<QRectF>& apartFrom = wholePixels ? _gatheredLines.shadedAreas : _gatheredLines.areas;
    for (const QRectF& gathered : apartFrom)
        if (gathered.intersects(area)) return false;
    if (!ApartFromGatheredFills(area, wholePixels, pen.GetColor())) return false;
    _gatheredLines.lines.push_back(line);
    _gatheredLines.areas.push_back(area);
    if (!wholePixels) _gatheredLines.shadedAreas.push_back(area);
    return true;
}

bool DeviceContext::CoversWholePixels(const QLineF& line, const Pen& pen, int hairlineWidth) {
    const bool flat = pen.IsThin() || pen.GetCap() == Pen::Cap::Flat;
    const qreal width = pen.IsThin() ? hairlineWidth : pen.Width();
    if (!flat || width <= 0) return false;
    const auto whole = [](qreal value) { return value == std::floor(value); };
    const qreal half = width / 2;
    if (line.y1() == line.y2())
        return whole(line.x1()) && whole(line.x2()) && whole(line.y1() - half) && whole(line.y1() + half);
    if (line.x1() == line.x2())
        return whole(line.y1()) && whole(line.y2()) && whole(line.x1() - half) && whole(line.x1() + half);
    return false;
}

bool DeviceContext::ApartFromGatheredFills(const QRectF& area, bool wholePixels, Color color) const {
    for (const GatheredFill& fill : _gatheredFills)
        if (!(wholePixels && fill.color == color) && fill.area.intersects(area)) return false;
    return true;
}

bool DeviceContext::HoldsGathered() const {
    return !_gathered.indexes.isEmpty() || !_gatheredLines.lines.empty() || !_gatheredFills.empty();
}

bool DeviceContext::GatherFill(const QPolygonF& shape, Color color) {
    // The fill is drawn after what is gathered before it, under the state
    // the painter holds for them: its origin, hints and mix, and a clip
    // that cuts nothing (FillsClippedStroke asks that of it).
    if (_gatheredFills.size() >= kMostGatheredFills || !_vector || !DrawsAsSolePainterUser() || _changed ||
        !_applied.valid || !_sharedPainter || !_sharedPainter->isActive())
        return false;
    const QPoint translation(_state.viewportOrigin.x - _state.windowOrigin.x,
                             _state.viewportOrigin.y - _state.windowOrigin.y);
    if (_applied.translation != translation || _applied.antialias != _state.antialias ||
        _applied.composition != CompositionFor(_state.mix))
        return false;
    constexpr qreal kSpare = 2.0;
    _gatheredFills.push_back(
        GatheredFill{shape, color, shape.boundingRect().adjusted(-kSpare, -kSpare, kSpare, kSpare)});
    return true;
}

void DeviceContext::FlushGathered() const {
    // The glyphs first: the lines gathered with them keep apart from every
    // glyph drawn after them.
    if (_sharedPainter && HoldsGathered()) ApplyPendingClip(*_sharedPainter);
    if (!_gathered.indexes.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(_gathered.face);
        run.setGlyphIndexes(_gathered.indexes);
        run.setPositions(_gathered.positions);
        _gathered.indexes.clear();
        _gathered.positions.clear();
        if (_sharedPainter && _sharedPainter->isActive()) _sharedPainter->drawGlyphRun(QPointF(0, 0), run);
    }
    if (!_gatheredLines.lines.empty()) {
        std::vector<QLineF> lines;
        lines.swap(_gatheredLines.lines);
        _gatheredLines.areas.clear();
        _gatheredLines.shadedAreas.clear();
        if (_sharedPainter && _sharedPainter->isActive())
            _sharedPainter->drawLines(lines.data(), int(lines.size()));
    }
    if (_gatheredFills.empty()) return;
    // The fills last, as they were gathered after every glyph and every line
    // whose pixels they share: the painter's pen is put away once for them.
    std::vector<GatheredFill> fills;
    fills.swap(_gatheredFills);
    if (!_sharedPainter || !_sharedPainter->isActive()) return;
    _sharedPainter->setPen(Qt::NoPen);
    DrawGatheredFills(fills);
}

namespace {
// Whether the shape is a rectangle along the axes: a reader may set the
// edges of such a shape filled by itself on pixel bounds, as it does a
// stroke's, and not those of one filled with others.
bool IsUprightRectangle(const QPolygonF& shape) {
    const QRectF bounds = shape.boundingRect();
    return std::all_of(shape.begin(), shape.end(), [&](const QPointF& point) {
        return (point.x() == bounds.left() || point.x() == bounds.right()) &&
               (point.y() == bounds.top() || point.y() == bounds.bottom());
    });
}
} // namespace

void DeviceContext::DrawGatheredFills(const std::vector<GatheredFill>& fills) const {
    // Fills of one colour that follow one another and keep apart (no pixel
    // of one near another) are filled as one path: each shades the pixels it
    // would shade alone, and the engine writes one fill instead of many. A
    // level beam, an upright rectangle, is filled by itself.
    std::size_t first = 0;
    while (first < fills.size()) {
        const Color color = fills[first].color;
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(fills[first].shape);
        path.closeSubpath();
        std::size_t next = first + 1;
        const bool alone = IsUprightRectangle(fills[first].shape);
        for (; !alone && next < fills.size() && fills[next].color == color &&
               !IsUprightRectangle(fills[next].shape);
             ++next) {
            const bool apart = std::none_of(
                fills.begin() + std::ptrdiff_t(first), fills.begin() + std::ptrdiff_t(next),
                [&](const GatheredFill& fill) { return fill.area.intersects(fills[next].area); });
            if (!apart) break;
            path.addPolygon(fills[next].shape);
            path.closeSubpath();
        }
        PrepareBrush(*_sharedPainter, Brush::Solid(color));
        if (next == first + 1)
            _sharedPainter->drawPolygon(fills[first].shape, Qt::OddEvenFill);
        else
            _sharedPainter->drawPath(path);
        first = next;
    }
}

TextExtent DeviceContext::GetTextExtent(const char* text, int length) const {
    const QFont font = _state.font.ForDrawing(_state.antialias, _state.characterExtra);
    return TableOfFont<TextExtentsOfFont>(font).Of(TextFromWindows1252(text, length));
}

IntRect DeviceContext::GetTextInkBox(const char* text, int length) const {
    const QString string = TextFromWindows1252(text, length);
    if (string.isEmpty()) return IntRect{};
    return MeasureTextInk(_state.font.ForDrawing(_state.antialias, _state.characterExtra), string,
                          _state.font.Escapement());
}

TextMetrics DeviceContext::GetTextMetrics() const {
    const QFontMetrics& metrics =
        TableOfFont<TextExtentsOfFont>(_state.font.ForDrawing(_state.antialias, 0)).Metrics();
    return TextMetrics{metrics.ascent(), metrics.descent(), metrics.ascent() + metrics.descent()};
}

bool DeviceContext::GetGlyphBox(unsigned char character, GlyphBox& out) const {
    out = MeasureGlyph(_state.font.ForDrawing(_state.antialias, 0), CharFromWindows1252(character));
    return true;
}

bool DeviceContext::CopyBits(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                             int sourceY) {
    if (!source._surface || width <= 0 || height <= 0) return false;
    IntPoint from{sourceX - source._state.windowOrigin.x + source._state.viewportOrigin.x,
                  sourceY - source._state.windowOrigin.y + source._state.viewportOrigin.y};
    // Copied first, so that a block moved within one surface reads the old pixels.
    QImage block = source._surface->copy(from.x, from.y, width, height);
    Painting painting(*this, false);
    if (!painting) return false;
    painting.Isolate();
    QPainter& painter = *painting;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), block);
    painting.Touched(QRectF(x, y, width, height), 0);
    return true;
}

} // namespace gdi
