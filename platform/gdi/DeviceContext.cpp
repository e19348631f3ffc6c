#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Windows1252.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPolygonF>
#include <algorithm>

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

QRect Normalized(int left, int top, int right, int bottom) {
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
    QRect box = _surface ? _surface->rect() : QRect();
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

bool DeviceContext::Begin(QPainter& painter, bool useMix) const {
    if (!_surface || _surface->isNull()) return false;
    if (!painter.begin(_surface)) return false;
    painter.setRenderHint(QPainter::Antialiasing, _state.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, _state.antialias);
    if (_state.clip) painter.setClipRegion(*_state.clip);
    painter.setCompositionMode(useMix ? CompositionFor(_state.mix) : QPainter::CompositionMode_SourceOver);
    painter.translate(_state.viewportOrigin.x - _state.windowOrigin.x,
                      _state.viewportOrigin.y - _state.windowOrigin.y);
    return true;
}

double DeviceContext::PenOffset() const {
    return _state.pen.IsThin() ? 0.0 : 0.5;
}

void DeviceContext::PreparePen(QPainter& painter) const {
    const Pen& pen = _state.pen;
    if (pen.GetStyle() == Pen::Style::Null) {
        painter.setPen(Qt::NoPen);
        return;
    }
    QPen qpen(ToQColor(pen.GetColor()));
    if (pen.IsThin()) {
        // One-pixel stroke on pixel coordinates; the flat cap leaves out the end pixel.
        qpen.setWidth(0);
        qpen.setCapStyle(Qt::FlatCap);
        if (pen.GetStyle() != Pen::Style::Solid) qpen.setDashPattern(DashPattern(pen.GetStyle()));
    } else {
        qpen.setWidth(pen.Width());
        qpen.setCapStyle(pen.GetCap() == Pen::Cap::Flat     ? Qt::FlatCap
                         : pen.GetCap() == Pen::Cap::Square ? Qt::SquareCap
                                                            : Qt::RoundCap);
        qpen.setJoinStyle(Qt::MiterJoin);
    }
    painter.setPen(qpen);
}

void DeviceContext::PrepareBrush(QPainter& painter, const Brush& brush) const {
    if (brush.IsHollow())
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(ToQColor(brush.GetColor()));
}

bool DeviceContext::LineTo(int x, int y) {
    IntPoint from = _state.position;
    _state.position = IntPoint{x, y};
    QPainter painter;
    if (!Begin(painter)) return false;
    PreparePen(painter);
    double o = PenOffset();
    if (o == 0.0)
        painter.drawLine(QPoint(from.x, from.y), QPoint(x, y));
    else
        painter.drawLine(QPointF(from.x + o, from.y + o), QPointF(x + o, y + o));
    return true;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    QRect r = Normalized(left, top, right, bottom);
    if (r.isEmpty()) return true;
    QPainter painter;
    if (!Begin(painter)) return false;
    PreparePen(painter);
    PrepareBrush(painter, _state.brush);
    double o = PenOffset();
    painter.drawRect(QRectF(r.left() + o, r.top() + o, r.width() - 1, r.height() - 1));
    return true;
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
    QRect r = Normalized(left, top, right, bottom);
    if (r.isEmpty()) return true;
    QPainter painter;
    if (!Begin(painter)) return false;
    PreparePen(painter);
    PrepareBrush(painter, _state.brush);
    double o = PenOffset();
    painter.drawEllipse(QRectF(r.left() + o, r.top() + o, r.width() - 1, r.height() - 1));
    return true;
}

bool DeviceContext::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    QRect r = Normalized(left, top, right, bottom);
    if (r.isEmpty()) return true;
    QPainter painter;
    if (!Begin(painter)) return false;
    PreparePen(painter);
    PrepareBrush(painter, _state.brush);
    double o = PenOffset();
    painter.drawRoundedRect(QRectF(r.left() + o, r.top() + o, r.width() - 1, r.height() - 1),
                            std::abs(ellipseWidth) / 2.0, std::abs(ellipseHeight) / 2.0);
    return true;
}

bool DeviceContext::Polygon(const IntPoint* points, int count) {
    if (!points || count < 2) return false;
    QPainter painter;
    if (!Begin(painter)) return false;
    PreparePen(painter);
    PrepareBrush(painter, _state.brush);
    double o = PenOffset();
    QPolygonF polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i].x + o, points[i].y + o);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    return true;
}

bool DeviceContext::PolyBezier(const IntPoint* points, int count) {
    if (!points || count < 4 || (count - 1) % 3 != 0) return false;
    QPainter painter;
    if (!Begin(painter)) return false;
    PreparePen(painter);
    painter.setBrush(Qt::NoBrush);
    double o = PenOffset();
    QPainterPath path(QPointF(points[0].x + o, points[0].y + o));
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(QPointF(points[i].x + o, points[i].y + o),
                     QPointF(points[i + 1].x + o, points[i + 1].y + o),
                     QPointF(points[i + 2].x + o, points[i + 2].y + o));
    painter.drawPath(path);
    return true;
}

bool DeviceContext::FillRect(const IntRect& rect, const Brush& brush) {
    QRect r = Normalized(rect.left, rect.top, rect.right, rect.bottom);
    if (r.isEmpty() || brush.IsHollow()) return true;
    QPainter painter;
    if (!Begin(painter, false)) return false;
    painter.fillRect(r, ToQColor(brush.GetColor()));
    return true;
}

bool DeviceContext::FillRegion(const Region& region, const Brush& brush) {
    if (region.IsEmpty() || brush.IsHollow()) return true;
    QPainter painter;
    if (!Begin(painter)) return false;
    painter.setClipRegion(region.Area(), Qt::IntersectClip);
    painter.fillRect(region.Area().boundingRect(), ToQColor(brush.GetColor()));
    return true;
}

bool DeviceContext::InvertRegion(const Region& region) {
    if (region.IsEmpty()) return true;
    QPainter painter;
    if (!Begin(painter, false)) return false;
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setClipRegion(region.Area(), Qt::IntersectClip);
    painter.fillRect(region.Area().boundingRect(), Qt::black);
    return true;
}

bool DeviceContext::TextOut(int x, int y, const char* text, int length) {
    QString string = TextFromWindows1252(text, length);
    QPainter painter;
    if (!Begin(painter, false)) return false;
    QFont font = _state.font.ForDrawing(_state.antialias, _state.characterExtra);
    painter.setFont(font);
    painter.translate(x, y);
    if (_state.font.Escapement() != 0) painter.rotate(-_state.font.Escapement() / 10.0);
    if (!_state.transparent) {
        QFontMetrics metrics(font);
        painter.fillRect(QRect(0, -metrics.ascent(), metrics.horizontalAdvance(string), metrics.height()),
                         ToQColor(_state.backgroundColor));
    }
    painter.setPen(ToQColor(_state.textColor));
    painter.drawText(QPoint(0, 0), string);
    return true;
}

TextExtent DeviceContext::GetTextExtent(const char* text, int length) const {
    QString string = TextFromWindows1252(text, length);
    QFontMetrics metrics(_state.font.ForDrawing(_state.antialias, _state.characterExtra));
    return TextExtent{string.isEmpty() ? 0 : metrics.horizontalAdvance(string), metrics.height()};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    QFontMetrics metrics(_state.font.ForDrawing(_state.antialias, 0));
    return TextMetrics{metrics.ascent(), metrics.descent(), metrics.ascent() + metrics.descent()};
}

bool DeviceContext::GetGlyphBox(unsigned char character, GlyphBox& out) const {
    QFontMetrics metrics(_state.font.ForDrawing(_state.antialias, 0));
    QChar glyph = CharFromWindows1252(character);
    QRect box = metrics.boundingRect(glyph);
    out.advanceX = metrics.horizontalAdvance(glyph);
    if (box.isEmpty()) {
        // A blank glyph: a one-pixel box at the origin.
        out.blackBoxX = out.blackBoxY = 1;
        out.originX = out.originY = 0;
        return true;
    }
    out.blackBoxX = box.width();
    out.blackBoxY = box.height();
    out.originX = box.left();
    out.originY = -box.top();
    return true;
}

bool DeviceContext::CopyBits(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                             int sourceY) {
    if (!source._surface || width <= 0 || height <= 0) return false;
    IntPoint from{sourceX - source._state.windowOrigin.x + source._state.viewportOrigin.x,
                  sourceY - source._state.windowOrigin.y + source._state.viewportOrigin.y};
    // Copied first, so that a block moved within one surface reads the old pixels.
    QImage block = source._surface->copy(from.x, from.y, width, height);
    QPainter painter;
    if (!Begin(painter, false)) return false;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), block);
    return true;
}

} // namespace gdi
