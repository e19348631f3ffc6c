#pragma once

#include "port/BNPort.h"
#include "port/GraphicPort.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gdi {
class DeviceContext;
class DeviceWindow;
class Font;
class Pen;
} // namespace gdi

class WinFont;
class WinRegion;

// The port that draws on a device context: a window's surface, a memory
// surface or a printer. It owns its pen, brush, font object and device font,
// never the device context, which its owner sets before drawing and takes
// back afterwards. Between operations the device holds the stock black pen.
class WinPort : public GraphicPort, public BNPort {
public:
    WinPort(gdi::DeviceWindow* window, int32_t denomH, int32_t denomV, int32_t numerH, int32_t numerV);
    ~WinPort() override;
    WinPort(const WinPort&) = delete;
    WinPort& operator=(const WinPort&) = delete;

    gdi::DeviceContext* GetHDC() const { return _hdc; }
    void SetHDC(gdi::DeviceContext* hdc) { _hdc = hdc; }
    // The window whose surface the port draws on (a score view gives its own once it exists).
    gdi::DeviceWindow* GetWindow() const { return _window; }
    void SetWindow(gdi::DeviceWindow* window) { _window = window; }

    // The face name made into a device font: substituted, then the logical font
    // filled from the height (tenths of a device unit), style bits and escapement.
    static gdi::Font* CreatePortFont(gdi::DeviceContext* hdc, const char* faceName, int heightTenths,
                                     int width, int styleBits, int escapement);

    int PenWidth() const { return _penWidth; }
    PortColor PenColor() const { return _penColor; }
    const gdi::Pen* Pen() const { return _pen.get(); }
    WinFont* CurrentFont() const { return _currentFont.get(); }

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
    void DrawPathOutline(GraphicPath* path) override;
    bool StillDown() override;
    void GetMouse(Point& out) override;
    void TrackSelection() override;
    WRegion* GetSelection() override;
    void SetSelection(WRegion* region) override;
    // Deletes the rubber-band selection the port holds, if any, and forgets it.
    void DeleteSelection();
    int16_t GetArrowKey() override;
    BrushHandle GetBrush() override;
    void SetBrush(BrushHandle brush) override;
    void SetBrushColor(const PortColor* color) override;
    void Unsupported71(int a, int b) override;
    void RescaleRegion(WRegion* region) override;
    void GetCharBoundsDevice(Rect& out, unsigned char c) override;
    // DrawString spreads the glyphs of the device-sized font over the measured
    // width by a whole number of pixels per character, truncated; where they
    // are wider, the run overshoots by up to a pixel per character, a slanted
    // glyph's ink reaches past its advance and an accent or a tail past the
    // font's ascent or descent. The answer is the ink of the text drawn as
    // DrawString draws it, at each spacing the pen's rounding can give.
    void StringInk(const char* text, Rect& out) override;

private:
    // Page point to device pixels: origin subtracted, scaled, device offset added.
    void ToDevice(int32_t& h, int32_t& v) const;
    void ReplacePen(const gdi::Pen& pen);
    // The dashed (kDashedPen) or dash-dotted pen of the pen size's width: a
    // hairline when that is a pixel or less.
    gdi::Pen PatternedPen(char kind) const;
    // Turns page coordinates of a frame or fill into device pixels, applying the
    // rule that keeps rectangles of unscaled size the same number of pixels.
    void DeviceRect(int& left, int& top, int& right, int& bottom, bool sizeScales) const;
    void SelectBlackPen();
    void DrawBezierNow(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3);

    // What a device font is made from: the font is made again only when
    // this changes, as making one looks its face up afresh.
    struct PortFontKey {
        std::string face;
        // What the font list substitutes for the face when the font is made.
        std::string substitute;
        int heightTenths = 0;
        int styleBits = 0;
        int escapement = 0;
        bool operator==(const PortFontKey& other) const {
            return heightTenths == other.heightTenths && styleBits == other.styleBits &&
                   escapement == other.escapement && face == other.face && substitute == other.substitute;
        }
    };
    // The font of `key`, made once and kept for every port while it is
    // among the fonts used last.
    static std::shared_ptr<const gdi::Font> PortFont(const PortFontKey& key);

    // Text.
    void MakePortFont();
    // The device ink box of a character in the font MakePortFont made (the
    // measuring context's font when it made none), measured once a font.
    Rect CharBoundsInPortFont(unsigned char c);
    // The same box measured now on the measuring context.
    Rect MeasuredCharBounds(unsigned char c);
    static constexpr std::size_t kCharacters = 256;
    int StyleBits() const { return _bold | _italic; }
    // The font at the unscaled size that texts are measured with, or null;
    // it stays the port's.
    const gdi::Font* MeasuringFont() const;
    void SelectStockFont();
    // The context texts and glyphs are measured on: the port's own, which
    // draws nowhere, holding the font the device holds (the stock font while
    // the port has no device). A measure depends only on the font and the
    // spacing, never on the surface, so it is what drawing on any device
    // gives, and an edit measures alike whether or not its window is drawing.
    gdi::DeviceContext& MeasuringContext();

    // Regions.
    WinRegion* CheckedRegion(WRegion* region);
    void ShapeRegion(WRegion* region, Point* topLeft, Point* bottomRight, bool ellipse);
    WinRegion* Combined(WRegion* a, WRegion* b, int op);

    gdi::DeviceContext* _hdc = nullptr;
    std::unique_ptr<gdi::DeviceContext> _measuringContext;
    std::shared_ptr<const gdi::Font> fontHandle;
    mutable std::shared_ptr<const gdi::Font> _measuringFont;
    int32_t _textSize = 0;
    int32_t _textAngle = 0;
    int32_t _bold = 0;
    uint8_t _italic = 0;
    std::unique_ptr<WinFont> _currentFont;
    gdi::DeviceWindow* _window;
    std::unique_ptr<gdi::Pen> _pen;
    int32_t _penWidth = 1;
    PortColor _penColor = 0;
    BrushHandle _brush;
};
