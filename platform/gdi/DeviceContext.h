#pragma once

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRawFont>
#include <QRegion>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

namespace gdi {

class Bitmap;
class DeviceWindow;

// A device context: drawing state (pen, brush, font, colours, clip, origins,
// mix mode) over a surface of pixels. Every drawing call opens a painter on
// the surface for that call only, so several contexts may share a surface.
//
// Coordinates are logical: device = logical - window origin + viewport origin.
// The clip region is kept in device pixels. Lines leave out their end pixel;
// rectangles and ellipses leave out their right and bottom edge. Anti-aliasing
// is off unless asked for, so that exclusive-or drawing and erasing by drawing
// again in white leave exact pixels.
//
// A context on a window's surface draws through the painter the window holds
// open on it instead (SetPainter), under that painter's clip, and tells a
// listener which device pixels each call may have changed, so that the window
// shows them.
class DeviceContext {
public:
    // A context on a surface it does not own (a window's surface), or none yet.
    explicit DeviceContext(QImage* surface = nullptr, DeviceWindow* window = nullptr);
    // A memory context: draws on the bitmap selected into it, none at first.
    static DeviceContext CreateCompatible(const DeviceContext& like);

    QImage* Surface() const { return _surface; }
    void SetSurface(QImage* surface) { _surface = surface; }
    // Selects a bitmap as the surface; returns the one it replaces (null at first).
    Bitmap* SelectBitmap(Bitmap* bitmap);
    DeviceWindow* Window() const { return _window; }
    void SetWindow(DeviceWindow* window) { _window = window; }
    // Draws through a painter that someone else holds open on the surface; its
    // clip, when it has one, bounds every drawing as well. Null: a painter of
    // its own for each call.
    void SetPainter(QPainter* painter) {
        FlushGathered();
        _sharedPainter = painter;
        _applied.valid = false;
    }
    // The context is the only one drawing through the shared painter, which
    // has no clip of its own (a print job's): the painter keeps what one call
    // set for the next, and a call sets only the clip, origin and hints that
    // differ from what the painter holds. A printer's engine writes its whole
    // graphics state again each time any of it changes, so that a page drawn
    // call by call would repeat it thousands of times.
    void SetSolePainterUser(bool sole) {
        FlushGathered();
        _solePainterUser = sole;
        _applied.valid = false;
    }
    // The sole user of a printer's painter gathers the glyphs of texts drawn
    // one after another in one font, colour and state into a single run, as
    // the printer's engine writes each run as a text object of its own, and
    // likewise lines drawn one after another with one pen apart from each
    // other into a single path: they are drawn before any other drawing, and
    // must be drawn with this before the painter's page ends. The glyphs are
    // drawn first, then the lines: a glyph drawn after a gathered line joins
    // the run only when it keeps apart from every gathered line, so that
    // what one drawing shades over another stays in the order drawn (a stem
    // after its notehead, the next notehead beside both).
    void FlushGathered() const;
    // The device pixels of a device that is no image of the context's (a
    // printer's), drawn through the shared painter only.
    void SetDeviceBounds(const QRect& bounds) { _deviceBounds = bounds; }
    // The whole sheet such a device can mark, in device pixels from its
    // origin: a printer paints past its printable area up to the paper's
    // edge, so only a clip holding the sheet cuts nothing. By default the
    // device's bounds.
    void SetSheetBounds(const QRect& bounds) { _sheetBounds = bounds; }
    // A device of shapes rather than pixels (a printer): one-pixel lines go to
    // it as lines one device pixel wide instead of as the pixels that make them.
    void SetVectorDevice(bool vector) { _vector = vector; }
    // The narrowest line this device draws, in device pixels: lines, curves,
    // polygon outlines and rectangle frames drawn with a thinner pen are
    // drawn this wide, so that a printer's lines keep the weight a screen
    // pixel gives them instead of shrinking to one printer dot.
    void SetLeastLineWidth(int width) { _leastLineWidth = width < 1 ? 1 : width; }
    int LeastLineWidth() const { return _leastLineWidth; }
    // Called after each drawing call with the device pixels it may have changed.
    void SetChangeListener(std::function<void(const IntRect&)> listener) { _changed = std::move(listener); }

    // Objects are copied into the context: deleting them afterwards is harmless.
    void SelectPen(const Pen& pen) { _state.pen = pen; }
    void SelectBrush(const Brush& brush) { _state.brush = brush; }
    void SelectFont(const Font& font) { _state.font = font; }
    const Pen& CurrentPen() const { return _state.pen; }
    const Brush& CurrentBrush() const { return _state.brush; }
    const Font& CurrentFont() const { return _state.font; }

    Color SetTextColor(Color color);
    Color TextColor() const { return _state.textColor; }
    void SetBackgroundTransparent(bool transparent) { _state.transparent = transparent; }
    // Extra pixels after every character of a text; returns the previous value.
    int SetCharacterExtra(int extra);
    int CharacterExtra() const { return _state.characterExtra; }
    MixMode SetMixMode(MixMode mode);
    MixMode GetMixMode() const { return _state.mix; }
    void SetAntialiasing(bool on) { _state.antialias = on; }

    IntPoint SetWindowOrigin(int x, int y);
    IntPoint SetViewportOrigin(int x, int y);
    IntPoint WindowOrigin() const { return _state.windowOrigin; }
    IntPoint ViewportOrigin() const { return _state.viewportOrigin; }
    IntPoint DeviceToLogical(IntPoint device) const;

    // Saves the whole state; returns its level (1 for the first save).
    int Save();
    // Restores the state of a level; a negative level counts back from the last save.
    bool Restore(int level = -1);

    // Clip region in device pixels; null removes the clip.
    RegionKind SelectClipRegion(const Region* region);
    // Copies the clip into `out`; false (and `out` untouched) when there is none.
    bool GetClipRegion(Region& out) const;
    bool HasClip() const { return _state.clip.has_value(); }
    // The smallest rectangle around what may be drawn, in logical coordinates.
    RegionKind ClipBox(IntRect& out) const;

    void MoveTo(int x, int y) { _state.position = IntPoint{x, y}; }
    IntPoint CurrentPosition() const { return _state.position; }
    // A line from the current position, which then moves to (x, y).
    bool LineTo(int x, int y);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Ellipse(int left, int top, int right, int bottom);
    // Corner ellipse of the given full width and height.
    bool RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    // Outlined with the pen and filled with the brush by the even-odd rule.
    bool Polygon(const IntPoint* points, int count);
    // Joined cubic curves: a start point, then three points per curve. Not filled.
    bool PolyBezier(const IntPoint* points, int count);
    // Joined cubic curves closed into one outline, outlined with the pen and
    // filled with the brush by the even-odd rule, as the curves themselves:
    // for a device of shapes, which draws them smooth at any size.
    bool PolyBezierShape(const IntPoint* points, int count);
    // Whether the device draws shapes rather than pixels (a printer).
    bool IsVectorDevice() const { return _vector; }
    bool FillRect(const IntRect& rect, const Brush& brush);

    bool FillRegion(const Region& region, const Brush& brush);
    bool PaintRegion(const Region& region) { return FillRegion(region, _state.brush); }
    bool InvertRegion(const Region& region);

    // Text with its baseline starting at (x, y); bytes are Windows-1252.
    bool TextOut(int x, int y, const char* text, int length);
    TextExtent GetTextExtent(const char* text, int length) const;
    TextMetrics GetTextMetrics() const;
    // The ink box of one character of the selected font, unrotated.
    bool GetGlyphBox(unsigned char character, GlyphBox& out) const;
    // The pixels TextOut inks for the text with the selected font, spacing
    // and escapement, relative to its pen on the baseline, as measured from
    // the text drawn; empty when it inks none.
    IntRect GetTextInkBox(const char* text, int length) const;

    // Copies a block of pixels from a source context; both positions are logical.
    bool CopyBits(int x, int y, int width, int height, const DeviceContext& source, int sourceX, int sourceY);

private:
    struct State {
        Pen pen = Pen::StockBlack();
        Brush brush = Brush::StockWhite();
        Font font = Font::StockSystem();
        Color textColor = kBlack;
        Color backgroundColor = kWhite;
        bool transparent = false;
        int characterExtra = 0;
        std::optional<QRegion> clip;
        IntPoint windowOrigin;
        IntPoint viewportOrigin;
        MixMode mix = MixMode::Copy;
        bool antialias = false;
        IntPoint position;
    };

    // What the shared painter holds of the context's state when the context
    // is its sole user.
    struct AppliedState {
        bool valid = false;
        std::optional<QRegion> clip;
        // `clip` is yet to reach the painter: a text's glyphs are gathered,
        // and the clip is set when they are drawn, after the pen of the
        // lines gathered with them (see ApplyToSolePainter).
        bool clipPending = false;
        QPoint translation;
        bool antialias = false;
        int composition = 0; // a QPainter::CompositionMode
    };

    class Painting;
    bool Begin(QPainter& painter, bool useMix = true, bool deferClip = false) const;
    // Brings the sole user's painter to the context's state, setting only what differs.
    void ApplyToSolePainter(QPainter& painter, bool useMix, bool deferClip = false) const;
    // Hands the painter the clip a text's call left pending.
    void ApplyPendingClip(QPainter& painter) const;
    // Sets `clip` on the painter, under the transform it holds.
    void SetPainterClip(QPainter& painter, const std::optional<QRegion>& clip) const;
    // Whether `clip` is one rectangle that holds the whole device.
    bool ClipHoldsDevice(const QRegion& clip) const;
    bool DrawsAsSolePainterUser() const { return _sharedPainter && _solePainterUser; }
    // A single character or a number drawn as glyphs of the font, without
    // laying out a text, or gathered to be drawn so; false when the font,
    // the text or the device needs the text drawn as a text.
    bool DrawAsGlyphs(QPainter& painter, const QFont& font, int x, int y, const QString& string,
                      bool gather) const;
    // Appends the glyphs of a text at (x, y) and their places to the lists,
    // with the face they are of; false (the lists as they were) when the
    // text must be drawn as a text.
    bool GlyphsOfText(const QFont& font, int x, int y, const QString& string, QRawFont& face,
                      QList<quint32>& indexes, QList<QPointF>& positions) const;
    // Whether a text drawn now may join the gathered glyphs.
    bool GathersGlyphs() const;
    // Adds a text to the gathered glyphs when the painter holds its state
    // and font and it keeps apart from the gathered lines, or starts the
    // glyphs gathered before those lines; false when it must start a run of
    // its own after them.
    bool GatherGlyphs(int x, int y, const QString& string);
    // Whether none of the glyphs at the places keeps less than a pixel or
    // two from a gathered line, so that they may be drawn before it.
    bool GlyphsApartFromLines(const QString& string, const QList<QPointF>& positions) const;
    // Whether the painter holds what a text drawn now sets: its clip, origin,
    // hints, plain composition and, with lines gathered, their colour.
    bool PainterHoldsTextState() const;
    void PreparePen(QPainter& painter) const { PreparePen(painter, _state.pen); }
    // A hairline is stroked `hairlineWidth` device pixels wide (0: cosmetic, one pixel).
    void PreparePen(QPainter& painter, const Pen& pen, int hairlineWidth = 0) const;
    // The selected pen, widened to the least line width of the device.
    Pen LinePen() const;
    void PrepareBrush(QPainter& painter, const Brush& brush) const;
    // Fills `inside` less `inner` with a one-pixel pen and the rest with the
    // brush; wider pens stroke the shape as `drawWide` draws it.
    bool DrawShape(const QRegion& inside, const QRegion& inner, const QPainterPath& outline,
                   const std::function<void(QPainter&)>& drawWide);
    // Whether the pen's dashes along the outline are laid out by
    // StrokeLaidOutDashes (a dashed pen on a surface of pixels).
    bool LaysOutDashes(const Pen& pen, const QPainterPath& outline) const;
    // Strokes the path with the dashed pen, its pattern starting at the
    // path's start whatever the clip; false (nothing drawn) where the painter
    // strokes it itself.
    bool StrokeLaidOutDashes(QPainter& painter, const QPainterPath& path, const Pen& pen) const;

    // The surface's pixels, or the bounds of a device without a surface.
    QRect DeviceBounds() const { return _surface ? _surface->rect() : _deviceBounds; }
    QRect SheetBounds() const { return _sheetBounds.isNull() ? DeviceBounds() : _sheetBounds; }

    QImage* _surface = nullptr;
    QRect _deviceBounds;
    QRect _sheetBounds;
    bool _vector = false;
    int _leastLineWidth = 1;
    Bitmap* _bitmap = nullptr;
    DeviceWindow* _window = nullptr;
    QPainter* _sharedPainter = nullptr;
    bool _solePainterUser = false;
    mutable AppliedState _applied;
    // The glyphs gathered into one run, not drawn yet.
    struct GatheredGlyphs {
        QRawFont face;
        QFont font;
        Color color = kBlack;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    mutable GatheredGlyphs _gathered;
    // Strokes the line with the pen the painter holds (made from `pen`), or
    // gathers it to be stroked with the lines that follow.
    void DrawStroke(QPainter& painter, const QLineF& line, const Pen& pen, int hairlineWidth);
    // Fills the shape a wide line's stroke leaves inside the clip where the
    // clip is one rectangle and a printer's painter holds none; false when
    // the line is to be stroked under its clip.
    bool FillsClippedStroke(const Pen& pen, const QLineF& stroke);
    // Whether a line drawn now may be gathered with the lines before it.
    bool GathersLines() const;
    // Adds a line stroked with `pen` to the gathered lines when the painter
    // holds its state and pen and it keeps apart from them; false when it
    // must be drawn by itself or start a gathering of its own.
    bool GatherLine(const QLineF& line, const Pen& pen, int hairlineWidth);
    // Whether the painter holds the clip, origin, hints and composition a line would set.
    bool PainterHoldsLineState() const;
    // Starts a new batch of gathered lines with this one.
    void StartGatheredLines(const QLineF& line, const Pen& pen, int hairlineWidth);
    // Starts the lines gathered after the gathered glyphs, drawn after them,
    // with the line's pen, when the painter holds the line's state and the
    // glyphs are of the pen's colour; false when it must be drawn otherwise.
    bool StartLinesAfterGlyphs(const QLineF& line, const Pen& pen, int hairlineWidth);
    // The lines gathered into one path, not drawn yet, with the pen the
    // painter holds for them and the device area each covers.
    static constexpr std::size_t kMostGatheredLines = 64;
    struct GatheredLines {
        Pen pen = Pen::StockNull();
        int hairlineWidth = 0;
        std::vector<QLineF> lines;
        std::vector<QRectF> areas;
        // The areas of the lines whose edges fall between pixels: ink drawn
        // after them over these may not be drawn before them.
        std::vector<QRectF> shadedAreas;
    };
    mutable GatheredLines _gatheredLines;
    // Whether the stroke of the line covers whole device pixels only: it
    // runs along an axis, its ends cut flat and its edges on pixel bounds,
    // so that whatever else of its colour is drawn over it, before or after,
    // gives the same pixels.
    static bool CoversWholePixels(const QLineF& line, const Pen& pen, int hairlineWidth);
    // The shapes wide lines leave inside their clips (FillsClippedStroke),
    // gathered to be filled after the gathered glyphs and lines, each in the
    // colour of its line, the painter's pen put away once for all of them.
    static constexpr std::size_t kMostGatheredFills = 64;
    struct GatheredFill {
        QPolygonF shape;
        Color color;
        QRectF area;
    };
    mutable std::vector<GatheredFill> _gatheredFills;
    // Gathers the shape a clipped wide line leaves when the painter holds
    // the state it is filled in; false when it must be filled now.
    bool GatherFill(const QPolygonF& shape, Color color);
    // Whether ink over `area`, gathered now, would be drawn before no
    // gathered fill it meets. Ink of a fill's colour that covers whole
    // pixels only (`wholePixels`) gives the same pixels under it as over it.
    bool ApartFromGatheredFills(const QRectF& area, bool wholePixels = false, Color color = kBlack) const;
    // Whether anything is gathered and not drawn yet.
    bool HoldsGathered() const;
    // Fills the gathered shapes in order, those of one colour that keep
    // apart from each other in one path, the painter's pen put away.
    void DrawGatheredFills(const std::vector<GatheredFill>& fills) const;
    std::function<void(const IntRect&)> _changed;
    State _state;
    std::vector<State> _saved;
};

} // namespace gdi
