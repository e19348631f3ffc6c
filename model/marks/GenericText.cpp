/*
 * Holds a text's words and font reference, and splits, draws and measures the words as lines.
 * DrawAt and Bounds take the same path: select the font in the port, take one height for the whole
 * text, cut it with Lines and step the baseline down by that height plus kLineGap. The font must
 * be selected first, since the port measures with it, also in LineInk. The stepping must stay the
 * same in both, or the bounds no longer fit the drawing.
 */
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
    // The field is cleared before the reference goes back, so a second call, such as the
    // destructor's after an explicit release, finds null and gives nothing back twice.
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
        // "A", return, line feed, "B" gives two lines, not three. A line feed without a return
        // before it ends no line and stays in the text as a character.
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

Rect GenericText::LineInk(GraphicPort* port, const std::string& line, int32_t x, int32_t y) {
    if (line.empty()) return Rect{0, 0, 0, 0};
    Rect ink{0, 0, 0, 0};
    port->StringInk(line.c_str(), ink);
    return Rect{x + ink.left, y + ink.top, x + ink.right, y + ink.bottom};
}

Rect GenericText::Bounds(GraphicPort* port, int32_t x, int32_t y, int32_t percentage) {
    if (!_font) return Rect{0, 0, 0, 0};
    const std::string words(GetText());
    _font->SelectInPort(port, percentage);
    const int32_t h = port->StringAscent(words.c_str());
    const std::vector<std::string> lines = Lines(words);
    // With a height of 300 and three lines there are 2 breaks, so the last baseline is y + 800 and
    // the bottom y + 1100.
    const auto breaks = static_cast<int32_t>(lines.size()) - 1;
    // The text's height above the first baseline and below the last, and
    // the ink of each line where DrawAt draws it, which may reach further.
    Rect bounds{x, y - h, x, y + h + breaks * (h + kLineGap)};
    int32_t baseline = y;
    for (const std::string& line : lines) {
        const Rect ink = LineInk(port, line, x, baseline);
        // An empty line's ink is the zero rectangle at the origin, not at x; merging it would
        // stretch the bounds to (0, 0).
        if (ink.right > ink.left)
            bounds = Rect{std::min(bounds.left, ink.left), std::min(bounds.top, ink.top),
                          std::max(bounds.right, ink.right), std::max(bounds.bottom, ink.bottom)};
        baseline += h + kLineGap;
    }
    return bounds;
}
