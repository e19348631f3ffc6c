#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QRegion>

namespace gdi {

// An area of device pixels: a rectangle, an ellipse, a polygon, or any
// combination of them. Rectangles leave out their right and bottom edge.
class Region {
public:
    enum class Combine { And, Or, Xor, Diff, Copy };

    Region() = default;
    explicit Region(const IntRect& rect) { SetRect(rect); }

    void SetRect(const IntRect& rect);
    // The ellipse inscribed in the rectangle.
    void SetEllipse(const IntRect& rect);
    // The polygon filled by the even-odd rule.
    void SetPolygon(const IntPoint* points, int count);
    void SetEmpty() { _area = QRegion(); }

    // This region becomes a op b (b is not read by Copy); either may be this region.
    RegionKind CombineOf(const Region& a, const Region* b, Combine op);
    RegionKind Offset(int dx, int dy);

    RegionKind Kind() const;
    bool IsEmpty() const { return _area.isEmpty(); }
    IntRect Bounds() const;
    bool ContainsPoint(int x, int y) const { return _area.contains(QPoint(x, y)); }
    bool IntersectsRect(const IntRect& rect) const;
    bool operator==(const Region& other) const { return _area == other._area; }

    const QRegion& Area() const { return _area; }
    void SetArea(const QRegion& area) { _area = area; }

private:
    QRegion _area;
};

} // namespace gdi
