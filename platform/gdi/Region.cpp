/*
 * Builds, combines and queries an area held in one QRegion. Incoming rectangles have their edges
 * put in order and become a QRect of the same size; Bounds converts back to exclusive edges. The
 * setters replace the whole area, while CombineOf and Offset report what is left through Kind.
 */
#include "platform/gdi/Region.h"

#include <QPolygon>
#include <algorithm>

namespace gdi {

namespace {
// Swapped edges are accepted: left 10 and right 4 become x 4, width 6.
QRect NormalizedInRegion(const IntRect& rect) {
    int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    int top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    return QRect(left, top, right - left, bottom - top);
}
} // namespace

void Region::SetRect(const IntRect& rect) {
    QRect r = NormalizedInRegion(rect);
    _area = r.isEmpty() ? QRegion() : QRegion(r);
}

void Region::SetEllipse(const IntRect& rect) {
    QRect r = NormalizedInRegion(rect);
    _area = r.isEmpty() ? QRegion() : QRegion(r, QRegion::Ellipse);
}

void Region::SetPolygon(const IntPoint* points, int count) {
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    // Fewer than three points enclose nothing, so the region ends up empty.
    _area = count > 2 ? QRegion(polygon, Qt::OddEvenFill) : QRegion();
}

RegionKind Region::CombineOf(const Region& a, const Region* b, Combine op) {
    // On this error the region keeps its old area.
    if (op != Combine::Copy && !b) return RegionKind::Error;
    switch (op) {
    case Combine::And:
        _area = a._area.intersected(b->_area);
        break;
    case Combine::Or:
        _area = a._area.united(b->_area);
        break;
    case Combine::Xor:
        _area = a._area.xored(b->_area);
        break;
    case Combine::Diff:
        _area = a._area.subtracted(b->_area);
        break;
    case Combine::Copy:
        _area = a._area;
        break;
    }
    return Kind();
}

RegionKind Region::Offset(int dx, int dy) {
    _area.translate(dx, dy);
    return Kind();
}

RegionKind Region::Kind() const {
    if (_area.isEmpty()) return RegionKind::Null;
    return _area.rectCount() == 1 ? RegionKind::Simple : RegionKind::Complex;
}

IntRect Region::Bounds() const {
    if (_area.isEmpty()) return IntRect{};
    QRect r = _area.boundingRect();
    // QRect::right() is left + width - 1, so the exclusive edge comes from the width: x 4, width 6
    // gives right 10.
    return IntRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool Region::IntersectsRect(const IntRect& rect) const {
    QRect r = NormalizedInRegion(rect);
    return !r.isEmpty() && _area.intersects(r);
}

} // namespace gdi
