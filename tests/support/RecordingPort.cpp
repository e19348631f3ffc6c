/*
 * A port that draws nothing and logs instead: drawing and state calls are added to `_calls` in
 * order, with coordinates as the caller gave them. Text measures are answered from preset fields,
 * which keeps layout independent of real fonts. Region shapes are really computed, on WinRegion
 * objects, and their coordinates do go through ToDevice. Tests read the result through Log or
 * CallsNamed.
 */
#include "support/RecordingPort.h"

#include "port/BezierObject.h"
#include "port/GraphicPath.h"
#include "port/WinFont.h"
#include "port/WinRegion.h"

#include <cstring>

namespace {
// The cast is unchecked, so every region passed to this port must be a WinRegion, as those from
// NewRegion are.
gdi::Region& AreaInRecordingPort(WRegion* region) {
    return static_cast<WinRegion*>(region)->Handle();
}
} // namespace

// Text comes first, in quotes, then the numbers without spaces: DrawString of "ab" at 10, 20 reads
// DrawString("ab",10,20). Empty text is left out altogether, so an empty face name reads
// SetFontName().
std::string PortCall::ToString() const {
    std::string s = name + "(";
    bool first = true;
    if (!text.empty()) {
        s += "\"" + text + "\"";
        first = false;
    }
    for (long long a : args) {
        if (!first) s += ",";
        s += std::to_string(a);
        first = false;
    }
    return s + ")";
}

std::vector<std::string> RecordingPort::Log() const {
    std::vector<std::string> log;
    for (const PortCall& call : _calls)
        log.push_back(call.ToString());
    return log;
}

// The name must match exactly; the calls come back as copies, in the order they were made.
std::vector<PortCall> RecordingPort::CallsNamed(const std::string& name) const {
    std::vector<PortCall> calls;
    for (const PortCall& call : _calls)
        if (call.name == name) calls.push_back(call);
    return calls;
}

// A null text is stored as an empty one, so the log can't tell the two apart.
void RecordingPort::Record(const char* name, std::vector<long long> args, const char* text) {
    _calls.push_back(PortCall{name, std::move(args), text ? text : ""});
}

// The origin is taken off before scaling and the device offset added after it, so the offset is
// never zoomed. With origin 100, offset 5 and a scale that doubles, 150 becomes 50, then 100, then
// 105.
void RecordingPort::ToDevice(Point& p) const {
    p.h -= _origin.h;
    p.v -= _origin.v;
    ScalePoint(p);
    p.h += _deviceOffset.h;
    p.v += _deviceOffset.v;
}

Pixmap* RecordingPort::SaveBits(const Rect* r, int) {
    Record("SaveBits", {r->left, r->top, r->right, r->bottom});
    // No pixels are kept, so there is no pixmap to hand back.
    return nullptr;
}
void RecordingPort::RestoreBits(Pixmap*, int) {
    Record("RestoreBits", {});
}
void RecordingPort::Unsupported3(int a, int b) {
    Record("Unsupported3", {a, b});
}
WFont* RecordingPort::NewFont(const char* faceName) {
    Record("NewFont", {}, faceName);
    // The port keeps no pointer to the new font, so it will not free it.
    return new WinFont(faceName);
}
void RecordingPort::SetFont(WFont* font) {
    // A null font, or one that isn't a WinFont, is logged with no name.
    auto* face = dynamic_cast<WinFont*>(font);
    Record("SetFont", {}, face ? face->FaceName() : "");
}
void RecordingPort::SetFontName(const char* faceName) {
    Record("SetFontName", {}, faceName);
}
void RecordingPort::SetTextSize(int size) {
    Record("SetTextSize", {size});
}
void RecordingPort::SetTextStyle(int16_t style) {
    Record("SetTextStyle", {style});
}
void RecordingPort::SetTextAngle(int angle) {
    Record("SetTextAngle", {angle});
}
void RecordingPort::DrawTextSpread(const char* text, int startH, int startV, int endH, int endV) {
    Record("DrawTextSpread", {startH, startV, endH, endV}, text);
}
void RecordingPort::DrawString(const char* text, int h, int v) {
    Record("DrawString", {h, v}, text);
}
int RecordingPort::StringWidth(const char* text) {
    // Every byte counts the same: at 6 per character, "abc" is 18 wide, and null text is 0.
    // Measuring isn't logged, so it doesn't disturb the sequence of drawing calls.
    return widthPerCharacter * int(text ? std::strlen(text) : 0);
}
void RecordingPort::GetCharBounds(Rect& out, unsigned char) {
    out = charBounds;
}
void RecordingPort::QueryPoint(Point& out, int, int, int) {
    out = Point{0, 0};
}
void RecordingPort::DrawChar(unsigned char c, int h, int v, char alignment) {
    // Both characters are logged as numbers: 'A' appears as 65.
    Record("DrawChar", {c, h, v, alignment});
}
int RecordingPort::StringAscent(const char*) {
    return ascent;
}
void RecordingPort::Unsupported17() {
    Record("Unsupported17", {});
}
void RecordingPort::Unsupported18(int a) {
    Record("Unsupported18", {a});
}
void RecordingPort::InvertRegion(WRegion*) {
    Record("InvertRegion", {});
}
void RecordingPort::XorRegion(WRegion*) {
    Record("XorRegion", {});
}
WRegion* RecordingPort::NewRegion() {
    return new WinRegion(_zoomRatio);
}
void RecordingPort::OffsetRegion(WRegion* region, int dh, int dv) {
    AreaInRecordingPort(region).Offset(dh, dv);
}
WRegion* RecordingPort::UnionRegions(WRegion* a, WRegion* b) {
    // The result is a new region that the port doesn't keep, as with the difference and the
    // intersection below.
    auto* r = new WinRegion(_zoomRatio);
    r->Handle().CombineOf(AreaInRecordingPort(a), &AreaInRecordingPort(b), gdi::Region::Combine::Or);
    return r;
}
WRegion* RecordingPort::DiffRegions(WRegion* a, WRegion* b) {
    auto* r = new WinRegion(_zoomRatio);
    // Here the order of the operands matters, unlike in the union and the intersection.
    r->Handle().CombineOf(AreaInRecordingPort(a), &AreaInRecordingPort(b), gdi::Region::Combine::Diff);
    return r;
}
WRegion* RecordingPort::SectRegions(WRegion* a, WRegion* b) {
    auto* r = new WinRegion(_zoomRatio);
    r->Handle().CombineOf(AreaInRecordingPort(a), &AreaInRecordingPort(b), gdi::Region::Combine::And);
    return r;
}
bool RecordingPort::EqualRegions(WRegion* a, WRegion* b) {
    // Compares the areas, not the pointers, so two separate regions can be equal.
    return AreaInRecordingPort(a) == AreaInRecordingPort(b);
}
bool RecordingPort::EmptyRegion(WRegion* region) {
    return AreaInRecordingPort(region).IsEmpty();
}
bool RecordingPort::PointInRegion(WRegion* region, Point* p) {
    // Scales the caller's own point, so testing the same Point twice would scale it twice. Origin
    // and device offset aren't applied here.
    ScalePoint(*p);
    return AreaInRecordingPort(region).ContainsPoint(p->h, p->v);
}
void RecordingPort::SetEmptyRegion(WRegion* region) {
    AreaInRecordingPort(region).SetEmpty();
}
void RecordingPort::RectRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    // The corners are converted in place: the caller's points hold device coordinates afterwards
    // and mustn't be passed in again as they are.
    ToDevice(*topLeft);
    ToDevice(*bottomRight);
    AreaInRecordingPort(region).SetRect(gdi::IntRect{topLeft->h, topLeft->v, bottomRight->h, bottomRight->v});
}
void RecordingPort::OvalRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    // Converts the caller's corners in place, like RectRegion; the ellipse fills the box between
    // them.
    ToDevice(*topLeft);
    ToDevice(*bottomRight);
    AreaInRecordingPort(region).SetEllipse(
        gdi::IntRect{topLeft->h, topLeft->v, bottomRight->h, bottomRight->v});
}
void RecordingPort::EllipseRegion(WRegion* region, Point* topLeft, Point* bottomRight) {
    OvalRegion(region, topLeft, bottomRight);
}
void RecordingPort::GetClip(WRegion*) {
    // The region passed in is left as it was; only the call is logged.
    Record("GetClip", {});
}
void RecordingPort::SetClip(WRegion*) {
    Record("SetClip", {});
}
WRegion* RecordingPort::CopyRegion(WRegion* region) {
    auto* r = new WinRegion(_zoomRatio);
    r->Handle() = AreaInRecordingPort(region);
    return r;
}
void RecordingPort::PolygonRegion(WRegion* region, Point* vertices, int16_t count) {
    std::vector<gdi::IntPoint> points;
    for (int i = 0; i < count; ++i) {
        // Each vertex is converted in the caller's array, so the same array can't be used for a
        // second region without resetting it.
        ToDevice(vertices[i]);
        points.push_back(gdi::IntPoint{vertices[i].h, vertices[i].v});
    }
    AreaInRecordingPort(region).SetPolygon(points.data(), count);
}
void RecordingPort::SetPenColor(const PortColor* color) {
    // The colour's value is logged rather than its address, so the pointer mustn't be null.
    Record("SetPenColor", {*color});
}
void RecordingPort::SetPenSize(int h, int v) {
    Record("SetPenSize", {h, v});
}
void RecordingPort::SetPenPattern(char kind) {
    Record("SetPenPattern", {kind});
}
void RecordingPort::DrawLine(int startH, int startV, int endH, int endV) {
    Record("DrawLine", {startH, startV, endH, endV});
}
void RecordingPort::DrawDashedLine(int startH, int startV, int endH, int endV, int dash, int gap) {
    Record("DrawDashedLine", {startH, startV, endH, endV, dash, gap});
}
void RecordingPort::FrameOval(int left, int top, int right, int bottom) {
    Record("FrameOval", {left, top, right, bottom});
}
void RecordingPort::FillOval(int left, int top, int right, int bottom, const PortColor* color) {
    Record("FillOval", {left, top, right, bottom, *color});
}
void RecordingPort::FrameRect(int left, int top, int right, int bottom, bool sizeScales) {
    // The flag is logged as 0 or 1 after the sides.
    Record("FrameRect", {left, top, right, bottom, sizeScales});
}
void RecordingPort::FillRect(int left, int top, int right, int bottom, const PortColor* color,
                             bool sizeScales) {
    // The colour comes before the flag, and is read here, so it mustn't be null.
    Record("FillRect", {left, top, right, bottom, *color, sizeScales});
}
void RecordingPort::DrawBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) {
    // RecordBezier is asked first; when it returns true it has dealt with the curve, and no
    // DrawBezier is logged.
    if (RecordBezier(h0, v0, h1, v1, h2, v2, h3, v3)) return;
    Record("DrawBezier", {h0, v0, h1, v1, h2, v2, h3, v3});
}
void RecordingPort::PaintPolygon(Point* vertices, int16_t count) {
    // Points are flattened into pairs: (1,2) and (3,4) log as PaintPolygon(1,2,3,4). Unlike
    // PolygonRegion, this leaves the vertices unchanged.
    std::vector<long long> args;
    for (int i = 0; i < count; ++i) {
        args.push_back(vertices[i].h);
        args.push_back(vertices[i].v);
    }
    Record("PaintPolygon", std::move(args));
}
void RecordingPort::FrameRoundRect(int left, int top, int right, int bottom, int ovalWidth, int ovalHeight) {
    Record("FrameRoundRect", {left, top, right, bottom, ovalWidth, ovalHeight});
}
void RecordingPort::DrawPathOutline(GraphicPath* path) {
    std::vector<long long> args;
    // Only Bezier pieces are logged, eight numbers each in path order; other objects are skipped.
    // Two curves give 16 numbers, and a path without curves gives DrawPathOutline().
    for (GraphicObject* e = path->First(); e; e = path->Next(e))
        if (auto* b = dynamic_cast<BezierObject*>(e))
            args.insert(args.end(), {b->_h0, b->_v0, b->_h1, b->_v1, b->_h2, b->_v2, b->_h3, b->_v3});
    Record("DrawPathOutline", std::move(args));
}
void RecordingPort::SetOrigin(int h, int v) {
    // The base class still handles the new origin; logging alone would leave the port's own state
    // behind.
    GraphicPort::SetOrigin(h, v);
    Record("SetOrigin", {h, v});
}
bool RecordingPort::StillDown() {
    // The button is never down, so a loop that tracks the mouse while it is held ends at once.
    return false;
}
void RecordingPort::GetMouse(Point& out) {
    out = Point{0, 0};
}
void RecordingPort::TrackSelection() {
    Record("TrackSelection", {});
}
WRegion* RecordingPort::GetSelection() {
    return _selection;
}
void RecordingPort::SetSelection(WRegion* region) {
    // Only the pointer is kept, and the call isn't logged. The region must live as long as
    // GetSelection may return it.
    _selection = region;
}
int16_t RecordingPort::GetArrowKey() {
    return 0;
}
BrushHandle RecordingPort::GetBrush() {
    return _brush;
}
void RecordingPort::SetBrush(BrushHandle brush) {
    // The brush is really kept, so code that takes it with GetBrush and later puts it back gets
    // the same one; the log shows only that it was set.
    _brush = std::move(brush);
    Record("SetBrush", {});
}
void RecordingPort::SetBrushColor(const PortColor* color) {
    Record("SetBrushColor", {*color});
}
void RecordingPort::Unsupported71(int a, int b) {
    Record("Unsupported71", {a, b});
}
void RecordingPort::RescaleRegion(WRegion*) {
    Record("RescaleRegion", {});
}
void RecordingPort::GetCharBoundsDevice(Rect& out, unsigned char) {
    // The same preset box as GetCharBounds, with no scaling applied.
    out = charBounds;
}
