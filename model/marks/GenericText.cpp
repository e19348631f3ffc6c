#include "model/marks/GenericText.h"

#include "model/marks/Stringa.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "port/GraphicPort.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kGenericTextPointers[] = {4, 8};
constexpr FieldSwap kGenericTextSwaps[] = {Word32(4), Word32(8)};
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
} // namespace

PERSISTENT_CLASS(GenericText, "GenericText", GenericTextCreator, kGenericTextPointers, kGenericTextSwaps);

GenericText::GenericText(ZunaFont* font, const char* text)
    : _font(font), _text(new Stringa(text ? text : "")) {}

GenericText::~GenericText() {
    MemoryManager::Touch(this);
    ReleaseFont();
    if (_text) {
        delete _text;
        ClearPointer(this, _text);
    }
}

std::string_view GenericText::GetText() const {
    return _text ? _text->Text() : std::string_view();
}

// A count already at 0 (a damaged file) is left alone rather than driven below it.
void GenericText::ReleaseFont() {
    ZunaFont* font = _font;
    if (!font) return;
    ClearPointer(this, _font);
    if (font->GetRefCount() > 0) DocumentFontRel::ReleaseFont(font);
}

GenericText* GenericText::CloneToDocument(GraphicPort* port, Document* document) const {
    ZunaFont* font = _font ? DocumentFontRel::AcquireLike(port, document, _font) : nullptr;
    const std::string words(GetText());
    return new GenericText(font, words.c_str());
}

std::vector<std::string> GenericText::Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kCarriageReturn) {
            lines.back() += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == kLineFeed) ++i;
        lines.emplace_back();
    }
    return lines;
}

void GenericText::DrawAt(GraphicPort* port, int32_t x, int32_t y, int32_t percentage) {
    if (!_font) return;
    const std::string words(GetText());
    _font->SelectInPort(port, percentage);
    const int32_t h = port->StringAscent(words.c_str());
    for (const std::string& line : Lines(words)) {
        if (!line.empty()) port->DrawString(line.c_str(), x, y);
        y += h + kLineGap;
    }
}

namespace {
// Page units that cover a run of device pixels, and the pixel by which the
// baseline's place may round: the conversion back truncates.
int32_t PageUnitsCovering(GraphicPort* port, int32_t pixels) {
    int32_t units = pixels + 1;
    port->ScaleFromDevice(units);
    return units + 1;
}
} // namespace

GenericText::GlyphInk GenericText::InkAboveAndBelow(GraphicPort* port, const std::string& words) {
    // The glyphs' boxes as the port draws them (in its device font, measured
    // from their drawn pixels): what the text inks above and below its baseline.
    int32_t above = 0;
    int32_t below = 0;
    for (const char c : words) {
        if (c == kCarriageReturn || c == kLineFeed) continue;
        Rect box{0, 0, 0, 0};
        port->GetCharBoundsDevice(box, static_cast<unsigned char>(c));
        if (box.right <= box.left || box.bottom <= box.top) continue;
        above = std::max(above, -box.top);
        below = std::max(below, box.bottom);
    }
    return GlyphInk{above > 0 ? PageUnitsCovering(port, above) : 0,
                    below > 0 ? PageUnitsCovering(port, below) : 0};
}

Rect GenericText::Bounds(GraphicPort* port, int32_t x, int32_t y, int32_t percentage) {
    if (!_font) return Rect{0, 0, 0, 0};
    const std::string words(GetText());
    _font->SelectInPort(port, percentage);
    const int32_t h = port->StringAscent(words.c_str());
    const std::vector<std::string> lines = Lines(words);
    int32_t width = 0;
    int32_t before = 0;
    for (const std::string& line : lines) {
        int32_t left = 0;
        int32_t right = 0;
        port->StringInkExtent(line.c_str(), left, right);
        width = std::max(width, right);
        before = std::max(before, -left);
    }
    // The text's height above the first baseline and below the last, or
    // further where the glyphs drawn ink further.
    const GlyphInk ink = InkAboveAndBelow(port, words);
    const auto breaks = static_cast<int32_t>(lines.size()) - 1;
    return Rect{x - before, y - std::max(h, ink.above), x + width,
                y + std::max(h, ink.below) + breaks * (h + kLineGap)};
}
