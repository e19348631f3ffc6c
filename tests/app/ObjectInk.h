#pragma once

// The ink one object of a page puts on paper, drawn alone as it is printed,
// read back pixel by pixel: where a symbol stands on the page as the reader
// sees it, and whether two symbols' ink meets.
#include "model/notes/DrawPatch.h"
#include "model/structure/document/Document.h"
#include "port/WinPort.h"
#include "support/Surface.h"

#include <QImage>
#include <QRect>

#include <cstdint>

struct ObjectInk {
    // The zoom at which ink is read: a line space is some fourteen pixels.
    static constexpr int kZoom = 300;
    static constexpr int32_t kDenominator = 1500;
    static constexpr int32_t kNumerator = 72;
    static constexpr int kMidGrey = 128;

    QImage picture;
    QRect box; // of the ink, in pixels; empty when the object draws nothing

    bool At(int x, int y) const { return box.contains(x, y) && qGray(picture.pixel(x, y)) < kMidGrey; }
    // The page x (page units) of a pixel column's left edge.
    static int32_t PageX(int column) {
        return int32_t(int64_t(column) * kDenominator * 100 / (kNumerator * kZoom));
    }

    static ObjectInk Of(Page* page, DrawPatch* object) {
        const auto device = [](int32_t units) {
            return int(int64_t(units) * kNumerator * kZoom / (kDenominator * 100)) + 1;
        };
        Surface surface(device(Document::_pageWidth), device(Document::_pageHeight));
        WinPort port(nullptr, kDenominator, kDenominator, kNumerator, kNumerator);
        port._zoomRatio = kZoom;
        port.SetHDC(&surface.dc);
        object->Draw(&port, page, true);
        const gdi::IntRect ink = surface.InkBounds();
        if (ink.IsEmpty()) return {};
        return {surface.image, QRect(QPoint(ink.left, ink.top), QPoint(ink.right - 1, ink.bottom - 1))};
    }

    // The pixels both inks cover.
    static int Shared(const ObjectInk& a, const ObjectInk& b) {
        const QRect both = a.box & b.box;
        int shared = 0;
        for (int y = both.top(); y <= both.bottom(); ++y)
            for (int x = both.left(); x <= both.right(); ++x)
                shared += a.At(x, y) && b.At(x, y);
        return shared;
    }
};
