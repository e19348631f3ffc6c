#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <functional>
#include <memory>

namespace ui {

// The device-pixel drawing surface of a window. Drawing happens at any time,
// not only inside paint events: taking the surface's painter (Acquire) is
// taking the window's device context, and its last Release tells the owner
// which part changed so that the screen is refreshed from the surface.
// Acquire nests: every Acquire returns the same painter, and the painter ends
// with the last Release. What changed is what the drawing code marked dirty,
// or the whole surface when it marked nothing.
class Surface {
public:
    explicit Surface(QSize size = {}, QColor fill = Qt::white);
    ~Surface();

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    QImage& Image() { return _image; }
    const QImage& Image() const { return _image; }
    QSize Size() const { return _image.size(); }
    QRect Rect() const { return _image.rect(); }

    // Changes the size, keeping the old pixels at the top left and filling the
    // rest; returns the newly exposed region.
    QRegion Resize(QSize size, QColor fill = Qt::white);

    QPainter* Acquire();
    void Release();
    bool IsAcquired() const { return _acquired > 0; }
    // The open painter, or null when the surface is not acquired.
    QPainter* Painter() { return _acquired > 0 ? _painter.get() : nullptr; }

    void MarkDirty(const QRect& rect);
    void MarkDirty(const QRegion& region);
    // Tells the owner now what was marked dirty so far, while the painter stays
    // open (a loop that draws and polls the mouse shows each step this way).
    void Flush();

    // Moves the pixels by (dx, dy); returns the uncovered region, which keeps
    // its old pixels until someone draws it anew.
    QRegion Scroll(int dx, int dy);

    // Called with the changed region when the last painter is released.
    void SetChangeListener(std::function<void(const QRegion&)> listener) { _listener = std::move(listener); }

private:
    QImage _image;
    std::unique_ptr<QPainter> _painter;
    int _acquired = 0;
    QRegion _dirty;
    bool _anyDirty = false;
    std::function<void(const QRegion&)> _listener;
};

} // namespace ui
