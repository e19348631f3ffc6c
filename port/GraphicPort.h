#pragma once

#include "port/Point.h"
#include "port/Rect.h"

#include <cstdint>
#include <memory>

namespace gdi {
class Brush;
}

class GraphicPath;
class Pixmap;
class WFont;
class WRegion;

// A colour: red in the low byte, then green, then blue.
using PortColor = uint32_t;
// A brush as the port hands it out; shared, so a brush given back after the
// port replaced it is still valid.
using BrushHandle = std::shared_ptr<const gdi::Brush>;

// The abstract drawing surface of the score: every drawing, on screen,
// off-screen and on the printer, goes through it. Callers speak in page units;
// the port converts them to device pixels with a numerator, a denominator and
// a zoom percentage (only the horizontal pair enters any conversion), after
// subtracting the origin, and adds the device offset. The 74 virtual
// operations keep their order; the port itself implements the conversions,
// the origin and offset, the empty hooks and the path bookkeeping.
class GraphicPort {
public:
    // The zoom a new port starts at, and the zoom at which the numerator and
    // denominator alone give the device size.
    static constexpr int16_t kNewPortZoom = 105;
    static constexpr int16_t kActualSize = 100;
    // Text styles of SetTextStyle.
    static constexpr int16_t kPlainText = 0;
    static constexpr int16_t kBoldText = 1;
    static constexpr int16_t kItalicText = 2;
    // Pens of SetPenPattern: a solid one with square caps, a dashed and a dash-dotted hairline.
    static constexpr char kSquarePen = 1;
    static constexpr char kDashedPen = 2;
    static constexpr char kDashDotPen = 3;
    // What GetArrowKey reports: the first arrow key down in this order, or kNoArrow.
    static constexpr int16_t kNoArrow = 0;
    static constexpr int16_t kArrowLeft = 1;
    static constexpr int16_t kArrowRight = 2;
    static constexpr int16_t kArrowUp = 3;
    static constexpr int16_t kArrowDown = 4;

    GraphicPort(int32_t denomH, int32_t denomV, int32_t numerH, int32_t numerV);

    // Page units to device pixels in place, truncated toward zero.
    void ScaleToDevice(int32_t& v) const;
    // Device pixels to page units in place; not the inverse of ScaleToDevice.
    void ScaleFromDevice(int32_t& v) const;
    void ScaleRect(Rect& r) const;
    int32_t* ScalePoint(Point& p) const;

    int32_t DenomH() const { return _denomH; }
    int32_t DenomV() const { return _denomV; }
    int32_t NumerH() const { return _numerH; }
    int32_t NumerV() const { return _numerV; }
    GraphicPath* CurrentPath() const { return _currentPath; }
    // Lends an open path to another port (an off-screen copy hands its path to
    // the port that draws for it); the path stays with its owner.
    void SetCurrentPath(GraphicPath* path) { _currentPath = path; }

    virtual ~GraphicPort();                                                                         // 0
    virtual Pixmap* SaveBits(const Rect* pageRect, int unused) = 0;                                 // 1
    virtual void RestoreBits(Pixmap* pixmap, int unused) = 0;                                       // 2
    virtual void Unsupported3(int a, int b) = 0;                                                    // 3
    virtual WFont* NewFont(const char* faceName) = 0;                                               // 4
    virtual void SetFont(WFont* font) = 0;                                                          // 5
    virtual void SetFontName(const char* faceName) = 0;                                             // 6
    virtual void SetTextSize(int size) = 0;                                                         // 7
    virtual void SetTextStyle(int16_t style) = 0;                                                   // 8
    virtual void SetTextAngle(int angle) = 0;                                                       // 9
    virtual void DrawTextSpread(const char* text, int startH, int startV, int endH, int endV) = 0;  // 10
    virtual void DrawString(const char* text, int h, int v) = 0;                                    // 11
    virtual int StringWidth(const char* text) = 0;                                                  // 12
    virtual void GetCharBounds(Rect& out, unsigned char c) = 0;                                     // 13
    virtual void QueryPoint(Point& out, int a, int b, int c) = 0;                                   // 14
    virtual void DrawChar(unsigned char c, int h, int v, char alignment) = 0;                       // 15
    virtual int StringAscent(const char* text) = 0;                                                 // 16
    virtual void Unsupported17() = 0;                                                               // 17
    virtual void Unsupported18(int a) = 0;                                                          // 18
    virtual void InvertRegion(WRegion* region) = 0;                                                 // 19
    virtual void XorRegion(WRegion* region) = 0;                                                    // 20
    virtual WRegion* NewRegion() = 0;                                                               // 21
    virtual void OffsetRegion(WRegion* region, int dh, int dv) = 0;                                 // 22
    virtual WRegion* UnionRegions(WRegion* a, WRegion* b) = 0;                                      // 23
    virtual WRegion* DiffRegions(WRegion* a, WRegion* b) = 0;                                       // 24
    virtual WRegion* SectRegions(WRegion* a, WRegion* b) = 0;                                       // 25
    virtual bool EqualRegions(WRegion* a, WRegion* b) = 0;                                          // 26
    virtual bool EmptyRegion(WRegion* region) = 0;                                                  // 27
    virtual bool PointInRegion(WRegion* region, Point* p) = 0;                                      // 28
    virtual void SetEmptyRegion(WRegion* region) = 0;                                               // 29
    virtual void RectRegion(WRegion* region, Point* topLeft, Point* bottomRight) = 0;               // 30
    virtual void OvalRegion(WRegion* region, Point* topLeft, Point* bottomRight) = 0;               // 31
    virtual void EllipseRegion(WRegion* region, Point* topLeft, Point* bottomRight) = 0;            // 32
    virtual void GetClip(WRegion* region) = 0;                                                      // 33
    virtual void SetClip(WRegion* region) = 0;                                                      // 34
    virtual WRegion* CopyRegion(WRegion* region) = 0;                                               // 35
    virtual void PolygonRegion(WRegion* region, Point* vertices, int16_t count) = 0;                // 36
    virtual void SetPenColor(const PortColor* color) = 0;                                           // 37
    virtual void SetPenSize(int h, int v) = 0;                                                      // 38
    virtual void SetPenPattern(char kind) = 0;                                                      // 39
    virtual void DrawLine(int startH, int startV, int endH, int endV) = 0;                          // 40
    virtual void DrawDashedLine(int startH, int startV, int endH, int endV, int dash, int gap) = 0; // 41
    virtual void FrameOval(int left, int top, int right, int bottom) = 0;                           // 42
    virtual void FillOval(int left, int top, int right, int bottom, const PortColor* color) = 0;    // 43
    virtual void FrameRect(int left, int top, int right, int bottom, bool sizeScales) = 0;          // 44
    virtual void FillRect(int left, int top, int right, int bottom, const PortColor* color,
                          bool sizeScales) = 0;                                                  // 45
    virtual void DrawBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) = 0; // 46
    virtual void PaintPolygon(Point* vertices, int16_t count) = 0;                               // 47
    virtual void FrameRoundRect(int left, int top, int right, int bottom, int ovalWidth,
                                int ovalHeight) = 0;                  // 48
    virtual void EmptyHook1(int a);                                   // 49
    virtual void EmptyHook2(int a);                                   // 50
    virtual void EmptyHook3(int a, int b);                            // 51
    virtual GraphicPath* OpenPath();                                  // 52
    virtual void ClosePath();                                         // 53
    virtual void DrawPathOutline(GraphicPath* path) = 0;              // 54
    virtual void DrawPath(GraphicPath* path);                         // 55
    virtual void DisposePath(GraphicPath* path);                      // 56
    virtual void ClearDeviceOffset();                                 // 57
    virtual void SetDeviceOffset(int h, int v);                       // 58
    virtual void SetOrigin(int h, int v);                             // 59
    virtual Point GetOrigin();                                        // 60
    virtual Point GetDeviceOffset();                                  // 61
    virtual bool StillDown() = 0;                                     // 62
    virtual void GetMouse(Point& out) = 0;                            // 63
    virtual void TrackSelection() = 0;                                // 64
    virtual WRegion* GetSelection() = 0;                              // 65
    virtual void SetSelection(WRegion* region) = 0;                   // 66
    virtual int16_t GetArrowKey() = 0;                                // 67
    virtual BrushHandle GetBrush() = 0;                               // 68
    virtual void SetBrush(BrushHandle brush) = 0;                     // 69
    virtual void SetBrushColor(const PortColor* color) = 0;           // 70
    virtual void Unsupported71(int a, int b) = 0;                     // 71
    virtual void RescaleRegion(WRegion* region) = 0;                  // 72
    virtual void GetCharBoundsDevice(Rect& out, unsigned char c) = 0; // 73
    // Where the ink of the text drawn with DrawString lies, in page units from
    // its pen position on the baseline: left and top 0 or less, right at
    // least StringWidth, bottom 0 or more. A port that draws glyphs of
    // another size than it measures may ink past the measured width, above
    // the ascent and below the descent; this port answers the measured width.
    virtual void StringInk(const char* text, Rect& out); // 74

    // Fills a closed path of two recorded curves, the first forward and the
    // second backward (from the first one's end to its start), in the pen's colour.
    void FillPath(GraphicPath* path) { DrawPathOutline(path); }

    // Public by design: the score window and the zoom command write it directly.
    int16_t _zoomRatio;

protected:
    // With a path open, appends the curve to it and answers true; otherwise false.
    bool RecordBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3);

    int32_t _denomH;
    int32_t _denomV;
    int32_t _numerH;
    int32_t _numerV;
    Point _origin;
    Point _deviceOffset;
    GraphicPath* _currentPath;
    WRegion* _selection;
};
