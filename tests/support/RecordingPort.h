#pragma once

#include "port/GraphicPort.h"
#include "port/WRegion.h"

#include <string>
#include <vector>

// One call that reached a RecordingPort: the operation's name, its integer
// arguments in order (colours as their value, points as h then v, booleans as
// 0 or 1) and its text or face name, if it has one.
struct PortCall {
    std::string name;
    std::vector<long long> args;
    std::string text;

    // "DrawLine(10,20,30,40)" or "DrawString(\"abc\",10,20)".
    std::string ToString() const;
};

// A port that draws nothing and logs every drawing and state call, so that
// tests can check the geometry that drawing code hands to its port. Measuring
// calls answer from settable values; regions are real device-pixel regions
// (through WinRegion); paths are recorded as on any port; font objects are
// real WinFonts, owned by the caller, and SetFont logs their face name.
class RecordingPort : public GraphicPort {
public:
    RecordingPort(int32_t denom = 1500, int32_t numer = 72) : GraphicPort(denom, denom, numer, numer) {}
    ~RecordingPort() override { delete _selection; }

    const std::vector<PortCall>& Calls() const { return _calls; }
    // The calls as text, one string each.
    std::vector<std::string> Log() const;
    // The calls of one name, in order.
    std::vector<PortCall> CallsNamed(const std::string& name) const;
    void Clear() { _calls.clear(); }

    // Answers of the measuring calls.
    int widthPerCharacter = 10;
    int ascent = 8;
    Rect charBounds{0, -10, 8, 0};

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
    void SetOrigin(int h, int v) override;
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

private:
    void Record(const char* name, std::vector<long long> args, const char* text = nullptr);
    void ToDevice(Point& p) const;

    std::vector<PortCall> _calls;
    BrushHandle _brush;
};
