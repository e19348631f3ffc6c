#include "model/marks/SimpleFont.h"

#include "model/marks/Stringa.h"
#include "model/marks/ZunaFont.h"
#include "port/GraphicPort.h"
#include "port/PageUnits.h"
#include "port/ScreenMeasuringPort.h"
#include "port/SharedPortFonts.h"
#include "port/WinFont.h"
#include "port/WinPrinter.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int32_t kSimpleFontPointers[] = {4, 8, 22, 16};
constexpr FieldSwap kSimpleFontSwaps[] = {Word32(4),  Word32(8),  Word32(16), Word16(20), Word32(22),
                                          Word32(28), Word32(32), Word32(36), Word32(40), Word32(44),
                                          Word32(48), Word32(54), Word32(58)};

// The zoom percentage at which a glyph is measured: large enough that the
// device's whole pixels do not coarsen the bounds.
constexpr int16_t kMeasuringZoom = 416;

// trunc(unit × trunc(percentage × 0.01 × offset) × 0.01): the offset scaled in
// two truncating steps, in floating point.
int32_t ScaledOffset(int unit, int percentage, int32_t offset) {
    const double sized = std::trunc(percentage * 0.01 * offset);
    return TruncToPageUnits(unit * sized * 0.01);
}

// The text size of the glyph: trunc(a × b × c × 0.0001), kept to the sizes a
// text font may take (only a damaged stored size reaches beyond them).
int TextSize(double a, double b, double c) {
    return std::clamp(TruncToPageUnits(a * b * c * 0.0001), -ZunaFont::kMaxTextSize, ZunaFont::kMaxTextSize);
}

int32_t ScaledBound(int32_t value, int unit, int percentage) {
    const int64_t product = int64_t{value} * unit * percentage;
    // A product within 32 bits (nearly every one) is divided in 32 bits,
    // which a 32-bit processor does itself instead of calling the library's
    // 64-bit division; both truncate alike, so the quotient is the same.
    if (product >= INT32_MIN && product <= INT32_MAX) return static_cast<int32_t>(product) / 10000;
    return static_cast<int32_t>(product / 10000);
}

} // namespace

PERSISTENT_CLASS(SimpleFont, "SimpleFont", SimpleFontCreator, kSimpleFontPointers, kSimpleFontSwaps);

SimpleFont::SimpleFont(const char* name, unsigned char glyph, const char* face, int32_t size, int8_t style,
                       int32_t xOffset, int32_t yOffset, GraphicPort* port)
    : FontSymbol(name), _face(new Stringa(face)), _boundsStale(1), _filler27(0), _bounds{}, _font(nullptr),
      _size(size), _style(style), _filler53(0), _xOffset(xOffset),
      _yOffset(yOffset), _glyph{static_cast<char>(glyph), 0} {
    _font = SharedPortFont(port, GetFace());
    // Measured now and, as the flag stays set, once more on the first GetBounds.
    Rect bounds;
    ComputeBounds(bounds, port);
    _bounds = bounds;
}

SimpleFont::~SimpleFont() {
    MemoryManager::Touch(this);
    if (_face) {
        delete _face;
        ClearPointer(this, _face);
    }
}

std::string_view SimpleFont::GetFace() const {
    return _face ? _face->Text() : std::string_view();
}

// The cached bounds were measured with this machine's run-time font: a file
// marks them to be measured again once it is opened (and so does not change
// when a draw measures a glyph whose bounds it held).
void SimpleFont::ClearRunTimeFields(void* copy) {
    std::memset(static_cast<uint8_t*>(copy) + offsetof(SimpleFont, _font), 0, sizeof(WFont*));
    static_cast<uint8_t*>(copy)[offsetof(SimpleFont, _boundsStale)] = 1;
}

void SimpleFont::AfterLoad() {
    _font = SharedPortFont(nullptr, GetFace());
}

WFont* SimpleFont::RunTimeFont(GraphicPort* port) {
    // Not a stored value: written without a touch, like the load hook writes it.
    if (!_font) _font = SharedPortFont(port, GetFace());
    return _font;
}

void SimpleFont::SelectFont(GraphicPort* port, int size) {
    port->SetFont(RunTimeFont(port));
    port->SetTextSize(size);
    port->SetTextStyle(_style);
}

void SimpleFont::Draw(GraphicPort* port, int x, int y, int unit, int percentage, char alignment) {
    const int32_t dx = ScaledOffset(unit, percentage, _xOffset);
    const int32_t dy = ScaledOffset(unit, percentage, _yOffset);
    // A glyph of no size has no ink; a font of height 0 would fall back to
    // the platform's default size and face and draw a letter instead.
    const int size = TextSize(percentage, _size, unit);
    if (size <= 0) return;
    SelectFont(port, size);
    port->DrawChar(GetGlyph(), x + dx, y + dy, alignment);
}

void SimpleFont::GetBounds(Rect& out, GraphicPort* port, int unit, int percentage) {
    RunTimeFont(port);
    Rect bounds = _bounds;
    if (_boundsStale) {
        if (dynamic_cast<WinPrinter*>(port)) {
            // The printer's metrics round otherwise than the screen's: a
            // printout uses what the screen would measure, so that it does not
            // depend on whether the page was drawn on the screen before, and
            // leaves the document as it was.
            ScreenMeasuringPort screen;
            ComputeBounds(bounds, &screen);
        } else {
            ComputeBounds(bounds, port);
            // Measured inside a step that has changed nothing, the bounds are
            // used and not kept: keeping them would make a step of it.
            NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
            if (!pool || !pool->StepPending()) {
                MemoryManager::Touch(this);
                _boundsStale = 0;
                _bounds = bounds;
            }
        }
    }
    out = Rect{ScaledBound(bounds.left, unit, percentage), ScaledBound(bounds.top, unit, percentage),
               ScaledBound(bounds.right, unit, percentage), ScaledBound(bounds.bottom, unit, percentage)};
}

Rect SimpleFont::DrawnDeviceBox(GraphicPort* port, int unit, int percentage) {
    const int size = TextSize(percentage, _size, unit);
    Rect box{0, 0, 0, 0};
    if (size > 0) {
        SelectFont(port, size);
        port->GetCharBoundsDevice(box, GetGlyph());
    }
    return box;
}

int32_t SimpleFont::GetDrawnPixelWidth(GraphicPort* port, int unit, int percentage) {
    const Rect box = DrawnDeviceBox(port, unit, percentage);
    return std::max<int32_t>(0, box.right - box.left);
}

void SimpleFont::GetDrawnBounds(Rect& out, GraphicPort* port, int unit, int percentage) {
    Rect box = DrawnDeviceBox(port, unit, percentage);
    if (box.right <= box.left) {
        GetBounds(out, port, unit, percentage);
        return;
    }
    port->ScaleFromDevice(box.left);
    port->ScaleFromDevice(box.top);
    port->ScaleFromDevice(box.right);
    port->ScaleFromDevice(box.bottom);
    const int32_t dx = ScaledOffset(unit, percentage, _xOffset);
    const int32_t dy = ScaledOffset(unit, percentage, _yOffset);
    out = Rect{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

void SimpleFont::ComputeBounds(Rect& out, GraphicPort* port) {
    const int16_t zoom = port->_zoomRatio;
    port->_zoomRatio = kMeasuringZoom;
    SelectFont(port, TextSize(100, _size, 100));
    Rect bounds{};
    port->GetCharBounds(bounds, GetGlyph());
    port->_zoomRatio = zoom;
    out = Rect{bounds.left + _xOffset, bounds.top + _yOffset, bounds.right + _xOffset,
               bounds.bottom + _yOffset};
}

void SimpleFont::GetPoint(Point& out, GraphicPort* port, int x, int y, int percentage, int unit) {
    SelectFont(port, TextSize(unit, _size, percentage));
    port->QueryPoint(out, GetGlyph(), x, y);
}

void SimpleFont::SetYOffset(int32_t value) {
    MemoryManager::Touch(this);
    _yOffset = value;
    _boundsStale = 1;
}
