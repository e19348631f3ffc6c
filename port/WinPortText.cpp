// Text operations of WinPort: the font state, the device fonts made from it
// for each call, and texts whose length follows the zoom exactly.
#include "port/WinPort.h"

#include "platform/AssertFailed.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SavedState.h"
#include "port/FontList.h"
#include "port/WinFont.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Texts reach the device through a 256-byte buffer: at most 255 characters.
constexpr size_t kMaxTextLength = 255;
// Font heights go to CreatePortFont in tenths.
constexpr int kTenths = 10;
constexpr int kBoldWeight = 700;

std::string BoundedInWinPortText(const char* text) {
    if (!text) return std::string();
    return std::string(text, strnlen(text, kMaxTextLength));
}

// The extent of a text in a given font (or the font the device holds).
gdi::TextExtent MeasureInWinPortText(gdi::DeviceContext& dc, const gdi::Font* font, const std::string& text) {
    gdi::SavedState saved(&dc);
    if (font) dc.SelectFont(*font);
    dc.SetCharacterExtra(0);
    return dc.GetTextExtent(text.data(), int(text.size()));
}

unsigned char DrawnCharacter(unsigned char c) {
    switch (c) {
    case 0:
        return 38;
    case 9:
        return 39;
    case 13:
    case 158:
        return 40;
    case 47:
        return 148;
    default:
        return c;
    }
}

constexpr int kBoldBit = 1, kItalicBit = 2, kUnderlineBit = 4, kStrikeOutBit = 8;
} // namespace

gdi::Font* WinPort::CreatePortFont(gdi::DeviceContext* hdc, const char* faceName, int heightTenths, int width,
                                   int styleBits, int escapement) {
    const char* face = FontList::Instance().Lookup(faceName ? faceName : "");
    gdi::IntPoint size{width, heightTenths};
    gdi::SavedState saved(hdc);
    if (hdc) {
        hdc->SetWindowOrigin(0, 0);
        hdc->SetViewportOrigin(0, 0);
        gdi::IntPoint zero = hdc->DeviceToLogical(gdi::IntPoint{0, 0});
        gdi::IntPoint corner = hdc->DeviceToLogical(size);
        size = gdi::IntPoint{corner.x - zero.x, corner.y - zero.y};
    }
    gdi::FontDescription description;
    description.height = -int(std::abs(size.y) * 0.1 + 0.5);
    // A text that scales below half a pixel is drawn one pixel high, never at
    // the device's default size.
    if (description.height == 0) description.height = -1;
    description.width = 0;
    description.escapement = escapement;
    description.weight = (styleBits & kBoldBit) ? kBoldWeight : 0;
    description.italic = (styleBits & kItalicBit) != 0;
    description.underline = (styleBits & kUnderlineBit) != 0;
    description.strikeOut = (styleBits & kStrikeOutBit) != 0;
    description.faceName = face;
    return new gdi::Font(description);
}

void WinPort::SelectStockFont() {
    if (_hdc) _hdc->SelectFont(gdi::Font::StockSystem());
}

namespace {
// The face the font list has a port font made in for a face name.
std::string SubstituteInWinPortText(const char* face) {
    return FontList::Instance().Lookup(face ? face : "");
}
} // namespace

std::shared_ptr<const gdi::Font> WinPort::PortFont(const PortFontKey& key) {
    // The fonts used last, the last one first: a page draws in a few fonts,
    // one run of symbols after another, on a new port for each printed page.
    // Never destroyed: fonts must not outlive the font system torn down at exit.
    constexpr std::size_t kMostFonts = 32;
    static auto& fonts = *new std::vector<std::pair<PortFontKey, std::shared_ptr<const gdi::Font>>>;
    auto found =
        std::find_if(fonts.begin(), fonts.end(), [&](const auto& kept) { return kept.first == key; });
    if (found == fonts.end()) {
        if (fonts.size() >= kMostFonts) fonts.pop_back();
        std::shared_ptr<const gdi::Font> font(
            CreatePortFont(nullptr, key.face.c_str(), key.heightTenths, 0, key.styleBits, key.escapement));
        found = fonts.insert(fonts.begin(), {key, std::move(font)});
    } else if (found != fonts.begin()) {
        std::rotate(fonts.begin(), found, found + 1);
        found = fonts.begin();
    }
    return found->second;
}

void WinPort::MakePortFont() {
    if (_textSize == 0) return;
    Check(_currentFont != nullptr, "_currentFont", "WinPort", __LINE__);
    SelectStockFont();
    int32_t height = _textSize;
    ScaleToDevice(height);
    fontHandle =
        PortFont(PortFontKey{_currentFont->FaceName(), SubstituteInWinPortText(_currentFont->FaceName()),
                             height * kTenths, StyleBits(), _textAngle});
}

const gdi::Font* WinPort::MeasuringFont() const {
    if (!_currentFont || _textSize == 0) return nullptr;
    _measuringFont =
        PortFont(PortFontKey{_currentFont->FaceName(), SubstituteInWinPortText(_currentFont->FaceName()),
                             _textSize * kTenths, StyleBits(), _textAngle});
    return _measuringFont.get();
}

WFont* WinPort::NewFont(const char* faceName) {
    return new WinFont(faceName);
}

void WinPort::SetFont(WFont* font) {
    auto* source = static_cast<WinFont*>(font);
    const char* face = source ? source->FaceName() : "";
    // Symbols select their font before each glyph: the same face keeps its object.
    if (_currentFont && std::strncmp(_currentFont->FaceName(), face, WinFont::kNameSize - 1) == 0) return;
    _currentFont = std::make_unique<WinFont>(face);
}

void WinPort::SetFontName(const char* faceName) {
    _currentFont.reset(static_cast<WinFont*>(NewFont(faceName)));
}

void WinPort::SetTextSize(int size) {
    _textSize = size;
}

void WinPort::SetTextStyle(int16_t style) {
    _bold = style == kBoldText ? kBoldBit : 0;
    _italic = style == kItalicText ? kItalicBit : 0;
}

void WinPort::SetTextAngle(int angle) {
    _textAngle = angle;
}

void WinPort::DrawString(const char* text, int h, int v) {
    if (!_hdc) return;
    std::string bounded = BoundedInWinPortText(text);
    MakePortFont();
    h -= _origin.h;
    v -= _origin.v;
    const gdi::Font* measuring = MeasuringFont();
    int endH = h + MeasureInWinPortText(MeasuringContext(), measuring, bounded).width;
    if (_textSize != 0 && fontHandle) _hdc->SelectFont(*fontHandle);
    DrawTextSpread(bounded.c_str(), h, v, endH, v);
    SelectStockFont();
}

void WinPort::DrawTextSpread(const char* text, int startH, int startV, int endH, int endV) {
    if (!_hdc) return;
    std::string bounded = BoundedInWinPortText(text);
    MakePortFont();
    if (_textSize != 0 && fontHandle) _hdc->SelectFont(*fontHandle);
    _hdc->SetBackgroundTransparent(true);
    int32_t h1 = startH, v1 = startV, h2 = endH;
    ScaleToDevice(h1);
    ScaleToDevice(v1);
    ScaleToDevice(h2);
    h1 += _deviceOffset.h;
    v1 += _deviceOffset.v;
    h2 += _deviceOffset.h;
    int width = MeasureInWinPortText(*_hdc, nullptr, bounded).width;
    int n = int(bounded.size());
    int extra = 0;
    if (n != 0) extra = int16_t(int16_t(h2) - int16_t(h1) - int16_t(width)) / n;
    _hdc->SetCharacterExtra(extra);
    _hdc->TextOut(h1, v1, bounded.data(), n);
    _hdc->SetCharacterExtra(0);
    SelectStockFont();
}

gdi::DeviceContext& WinPort::MeasuringContext() {
    if (!_measuringContext) _measuringContext = std::make_unique<gdi::DeviceContext>();
    _measuringContext->SelectFont(_hdc ? _hdc->CurrentFont() : gdi::Font::StockSystem());
    _measuringContext->SetCharacterExtra(0);
    return *_measuringContext;
}

int WinPort::StringWidth(const char* text) {
    std::string bounded = BoundedInWinPortText(text);
    const gdi::Font* measuring = MeasuringFont();
    return int16_t(MeasureInWinPortText(MeasuringContext(), measuring, bounded).width);
}

int WinPort::StringAscent(const char* text) {
    std::string bounded = BoundedInWinPortText(text);
    MakePortFont();
    gdi::DeviceContext& dc = MeasuringContext();
    if (const gdi::Font* measuring = MeasuringFont()) dc.SelectFont(*measuring);
    const int ascent = MeasureInWinPortText(dc, nullptr, bounded).height - dc.GetTextMetrics().descent;
    SelectStockFont();
    return ascent;
}

namespace {
// Page units that reach over a run of device pixels from a point, with a
// pixel and a unit to spare for the truncations of both conversions.
int32_t UnitsCoveringInWinPortText(const GraphicPort& port, int32_t pixels) {
    int32_t units = pixels + 1;
    port.ScaleFromDevice(units);
    return units + 1;
}
} // namespace

void WinPort::StringInk(const char* text, Rect& out) {
    GraphicPort::StringInk(text, out);
    const std::string bounded = BoundedInWinPortText(text);
    MakePortFont();
    if (bounded.empty() || _textSize == 0 || !fontHandle) {
        SelectStockFont();
        return;
    }
    // The span DrawString spreads over, give or take the pixel by which the
    // rounding of its two ends can differ.
    int32_t span = out.right;
    ScaleToDevice(span);
    gdi::DeviceContext& dc = MeasuringContext();
    gdi::IntRect ink{0, 0, span, 0};
    dc.SelectFont(*fontHandle);
    const int n = int(bounded.size());
    const int width = MeasureInWinPortText(dc, nullptr, bounded).width;
    for (int spread = span - 1; spread <= span + 1; ++spread) {
        // The spacing DrawTextSpread sets for that span.
        dc.SetCharacterExtra(int16_t(int16_t(spread) - int16_t(width)) / n);
        const gdi::IntRect drawn = dc.GetTextInkBox(bounded.data(), n);
        if (drawn.IsEmpty()) continue;
        ink = gdi::IntRect{std::min(ink.left, drawn.left), std::min(ink.top, drawn.top),
                           std::max(ink.right, drawn.right), std::max(ink.bottom, drawn.bottom)};
    }
    dc.SetCharacterExtra(0);
    SelectStockFont();
    if (ink.left < 0) out.left = -UnitsCoveringInWinPortText(*this, -ink.left);
    if (ink.top < 0) out.top = -UnitsCoveringInWinPortText(*this, -ink.top);
    if (ink.right > span) out.right = std::max(out.right, UnitsCoveringInWinPortText(*this, ink.right));
    if (ink.bottom > 0) out.bottom = UnitsCoveringInWinPortText(*this, ink.bottom);
}

void WinPort::GetCharBoundsDevice(Rect& out, unsigned char c) {
    MakePortFont();
    out = CharBoundsInPortFont(c);
}

Rect WinPort::CharBoundsInPortFont(unsigned char c) {
    if (_textSize == 0 || !fontHandle) return MeasuredCharBounds(c);
    // The boxes of the port fonts used last, the last one first, each
    // holding its font: a port font never changes, and a printed page's
    // port, new for each page, measures the glyphs of the page before.
    // Never destroyed: fonts must not outlive the font system torn down at exit.
    struct KeptBoxes {
        std::shared_ptr<const gdi::Font> font;
        std::array<Rect, kCharacters> boxes{};
        std::bitset<kCharacters> known;
    };
    constexpr std::size_t kMostFonts = 32;
    static auto& kept = *new std::vector<KeptBoxes>;
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const KeptBoxes& each) { return each.font == fontHandle; });
    if (found == kept.end()) {
        if (kept.size() >= kMostFonts) kept.pop_back();
        found = kept.insert(kept.begin(), KeptBoxes{fontHandle});
    } else if (found != kept.begin()) {
        std::rotate(kept.begin(), found, found + 1);
        found = kept.begin();
    }
    if (!found->known[c]) {
        found->boxes[c] = MeasuredCharBounds(c);
        found->known[c] = true;
    }
    return found->boxes[c];
}

Rect WinPort::MeasuredCharBounds(unsigned char c) {
    gdi::DeviceContext& dc = MeasuringContext();
    if (_textSize != 0 && fontHandle) dc.SelectFont(*fontHandle);
    gdi::GlyphBox box;
    dc.GetGlyphBox(c, box);
    SelectStockFont();
    return Rect{box.originX, -box.originY, box.blackBoxX + box.originX, box.blackBoxY - box.originY};
}

void WinPort::GetCharBounds(Rect& out, unsigned char c) {
    GetCharBoundsDevice(out, c);
    ScaleFromDevice(out.left);
    ScaleFromDevice(out.top);
    ScaleFromDevice(out.right);
    ScaleFromDevice(out.bottom);
}

void WinPort::DrawChar(unsigned char c, int h, int v, char alignment) {
    if (!_hdc) return;
    unsigned char drawn = DrawnCharacter(c);
    MakePortFont();
    Point p{h - _origin.h, v - _origin.v};
    ScalePoint(p);
    p.h += _deviceOffset.h;
    p.v += _deviceOffset.v;
    const Rect box = CharBoundsInPortFont(drawn);
    int penH;
    if (alignment == 'r')
        penH = p.h - (box.right - 1);
    else if (alignment == 'l')
        penH = p.h - box.left;
    else
        return;
    if (_textSize != 0 && fontHandle) _hdc->SelectFont(*fontHandle);
    _hdc->SetBackgroundTransparent(true);
    char byte = char(drawn);
    _hdc->TextOut(penH, p.v, &byte, 1);
    SelectStockFont();
}
