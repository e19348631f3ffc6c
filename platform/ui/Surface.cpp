/*
 * Keeps a window's picture in a 32-bit image and lends out one shared painter on it. The outermost
 * Acquire opens the painter and clears the dirty marks, drawing code marks what it touched, and
 * the matching Release ends the painter and passes the changed region to the listener.
 */
#include "platform/ui/Surface.h"

namespace ui {

Surface::Surface(QSize size, QColor fill)
    : _image(size.isValid() ? size : QSize(0, 0), QImage::Format_RGB32) {
    _image.fill(fill);
}

Surface::~Surface() {
    if (_painter && _painter->isActive()) _painter->end();
}

QRegion Surface::Resize(QSize size, QColor fill) {
    if (size == _image.size()) return {};
    QImage next(size, QImage::Format_RGB32);
    next.fill(fill);
    const bool wasAcquired = IsAcquired();
    // A painter must not stay open on an image that is being replaced, so it ends here and begins
    // again on the new one.
    if (wasAcquired) _painter->end();
    {
        QPainter copy(&next);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, _image);
    }
    // Growing from 100x50 to 120x50 yields the 20-pixel strip at the right; shrinking yields
    // nothing.
    QRegion exposed = QRegion(next.rect()) - QRegion(_image.rect());
    _image = std::move(next);
    if (wasAcquired) _painter->begin(&_image);
    return exposed;
}

QPainter* Surface::Acquire() {
    if (_acquired++ == 0) {
        if (!_painter) _painter = std::make_unique<QPainter>();
        _painter->begin(&_image);
        _dirty = QRegion();
        _anyDirty = false;
    }
    return _painter.get();
}

void Surface::Release() {
    if (_acquired == 0) return;
    if (--_acquired > 0) return;
    _painter->end();
    QRegion changed = _anyDirty ? _dirty.intersected(_image.rect()) : QRegion(_image.rect());
    _dirty = QRegion();
    _anyDirty = false;
    if (_listener && !changed.isEmpty()) _listener(changed);
}

void Surface::MarkDirty(const QRect& rect) {
    MarkDirty(QRegion(rect));
}

void Surface::MarkDirty(const QRegion& region) {
    _dirty += region;
    _anyDirty = true;
}

void Surface::Flush() {
    if (!_anyDirty) return; // nothing marked yet: the last Release shows the whole surface
    QRegion changed = _dirty.intersected(_image.rect());
    // _anyDirty stays true, so the last Release reports only what is marked after this point, not
    // the whole surface.
    _dirty = QRegion();
    if (_listener && !changed.isEmpty()) _listener(changed);
}

QRegion Surface::Scroll(int dx, int dy) {
    if ((dx == 0 && dy == 0) || _image.isNull()) return {};
    // Source and target overlap, so the pixels are drawn from a separate copy.
    const QImage before = _image.copy();
    QPainter* painter = Acquire();
    painter->save();
    painter->setClipping(false);
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(dx, dy, before);
    painter->restore();
    const QRegion covered = QRegion(_image.rect().translated(dx, dy)).intersected(_image.rect());
    MarkDirty(_image.rect());
    Release();
    // With dy = -10 on a surface 100 high, this is the bottom 10 rows.
    return QRegion(_image.rect()) - covered;
}

} // namespace ui
