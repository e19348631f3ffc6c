#pragma once

#include "platform/gdi/Region.h"
#include "port/Pixmap.h"
#include "port/PortHeapObject.h"
#include "port/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace gdi {
class Bitmap;
class DeviceContext;
} // namespace gdi

class WinPort;

// An off-screen copy of part of a page: a memory device context with a bitmap
// exactly as large as the page rectangle at the zoom it was made at, drawn
// through a window port of its own. It saves the pixels under something that
// moves or vanishes and puts them back; it can also be drawn on in page units:
// lines, shapes, curves, text and the regions that clip them are moved by its
// first pixel column and row, so that they fall on the same pixels as on the
// window.
// Pixmaps come from the tracked allocator: one a caller forgets to delete stays
// listed among the live allocations.
class WinPixmap : public Pixmap, public PortHeapObject {
public:
    // A copy of `pageRect` compatible with `like`, scaled with the zoom and ratio
    // given; the scaled rectangle must have a positive size.
    WinPixmap(const gdi::DeviceContext* like, const Rect& pageRect, int16_t zoom, int32_t denomH,
              int32_t denomV, int32_t numerH, int32_t numerV);
    ~WinPixmap() override;
    WinPixmap(const WinPixmap&) = delete;
    WinPixmap& operator=(const WinPixmap&) = delete;

    const Rect& PageRect() const { return _pageRect; }
    WinPort& InnerPort() { return *_port; }
    gdi::DeviceContext* OffGWorld() const { return myOffGWorld.get(); }
    gdi::Bitmap* GetBitmap() const { return _bitmap.get(); }
    // The part of the rectangle, in the inner port's device pixels, that holds
    // pixels taken from a window (a copy cut out of another copy may hold less).
    const gdi::Region& CoveredRegion() const { return _covered; }
    void SetCoveredRegion(const gdi::Region& region) { _covered = region; }

    Pixmap* SaveBits(const Rect* pageRect, int unused) override;
    void RestoreBits(Pixmap* pixmap, int unused) override;
    void Unsupported3(int a, int b) override;
    WFont* NewFont(const char* faceName) override;
    void SetFont(WFont* font) override;
    void SetFontName(const char* faceName) override;
    void SetTextSize(int size) override;
    void SetTextStyle(int16_t style) override;
    void SetTextAngle(int angle) override;
    void DrawTextSpread(const char* text, int startH, int startV, int endH, int endV) override;
    void DrawString(const char* text, int h, int v) override;
    int StringWidth(const char* text) override;
    void GetCharBounds(Rect& out, unsigned char c) override;
    void QueryPoint(Point& out, int a, int b, int c) override;
    void DrawChar(unsigned char c, int h, int v, char alignment) override;
    int StringAscent(const char* text) override;
    void Unsupported17() override;
    void Unsupported18(int a) override;
    void InvertRegion(WRegion* region) override;
    void XorRegion(WRegion* region) override;
    WRegion* NewRegion() override;
    void OffsetRegion(WRegion* region, int dh, int dv) override;
    WRegion* UnionRegions(WRegion* a, WRegion* b) override;
    WRegion* DiffRegions(WRegion* a, WRegion* b) override;
    WRegion* SectRegions(WRegion* a, WRegion* b) override;
    bool EqualRegions(WRegion* a, WRegion* b) override;
    bool EmptyRegion(WRegion* region) override;
    bool PointInRegion(WRegion* region, Point* p) override;
    void SetEmptyRegion(WRegion* region) override;
    void RectRegion(WRegion* region, Point* topLeft, Point* bottomRight) override;
    void OvalRegion(WRegion* region, Point* topLeft, Point* bottomRight) override;
    void EllipseRegion(WRegion* region, Point* topLeft, Point* bottomRight) override;
    void GetClip(WRegion* region) override;
    void SetClip(WRegion* region) override;
    WRegion* CopyRegion(WRegion* region) override;
    void PolygonRegion(WRegion* region, Point* vertices, int16_t count) override;
    void SetPenColor(const PortColor* color) override;
    void SetPenSize(int h, int v) override;
    void SetPenPattern(char kind) override;
    void DrawLine(int startH, int startV, int endH, int endV) override;
    void DrawDashedLine(int startH, int startV, int endH, int endV, int dash, int gap) override;
    void FrameOval(int left, int top, int right, int bottom) override;
    void FillOval(int left, int top, int right, int bottom, const PortColor* color) override;
    void FrameRect(int left, int top, int right, int bottom, bool sizeScales) override;
    void FillRect(int left, int top, int right, int bottom, const PortColor* color, bool sizeScales) override;
    void DrawBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) override;
    void PaintPolygon(Point* vertices, int16_t count) override;
    void FrameRoundRect(int left, int top, int right, int bottom, int ovalWidth, int ovalHeight) override;
    void EmptyHook1(int a) override;
    void EmptyHook2(int a) override;
    void EmptyHook3(int a, int b) override;
    void DrawPathOutline(GraphicPath* path) override;
    void ClearDeviceOffset() override;
    void SetDeviceOffset(int h, int v) override;
    void SetOrigin(int h, int v) override;
    Point GetOrigin() override;
    Point GetDeviceOffset() override;
    bool StillDown() override;
    void GetMouse(Point& out) override;
    void TrackSelection() override;
    WRegion* GetSelection() override;
    void SetSelection(WRegion* region) override;
    int16_t GetArrowKey() override;
    BrushHandle GetBrush() override;
    void SetBrush(BrushHandle brush) override;
    void SetBrushColor(const PortColor* color) override;
    void Unsupported71(int a, int b) override;
    void RescaleRegion(WRegion* region) override;
    void GetCharBoundsDevice(Rect& out, unsigned char c) override;
    void StringInk(const char* text, Rect& out) override;

private:
    // Runs the drawing with the inner port shifting page coordinates by the
    // copy's first pixel: a point lands on the pixel it takes on the window,
    // as the page point is scaled whole, not its distance from the copy's edge.
    void InPixmapPixels(const std::function<void()>& draw) const;
    // The rectangle in the inner port's device pixels (no origin, no offset).
    Rect Scaled(const Rect& pageRect) const;

    WinPort* _port; // owned, from the tracked allocator
    Rect _pageRect;
    std::unique_ptr<gdi::DeviceContext> myOffGWorld;
    std::unique_ptr<gdi::Bitmap> _bitmap;
    gdi::Region _covered;
};
