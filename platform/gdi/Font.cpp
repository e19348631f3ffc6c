#include "platform/gdi/Font.h"

#include "platform/gdi/Windows1252.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace gdi {

namespace {
constexpr int kDefaultPixelSize = 16;

QFont BaseFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

// Pixel size (em) for a requested cell height: scaled by the face's own cell-to-em ratio.
int PixelSizeForCell(const QString& family, int cellHeight) {
    QFont probe = BaseFont(family, 100);
    QFontMetrics metrics(probe);
    int cell = metrics.ascent() + metrics.descent();
    if (cell <= 0) return cellHeight;
    return std::max(1, int(std::lround(cellHeight * 100.0 / cell)));
}
} // namespace

Font::Font(const FontDescription& description) : _escapement(description.escapement) {
    QString family = TextFromWindows1252(description.faceName.c_str(), int(description.faceName.size()));
    int pixelSize = kDefaultPixelSize;
    if (description.height < 0)
        pixelSize = -description.height;
    else if (description.height > 0)
        pixelSize = PixelSizeForCell(family, description.height);
    _font = BaseFont(family, pixelSize);
    if (description.weight > 0) _font.setWeight(QFont::Weight(std::clamp(description.weight, 1, 1000)));
    _font.setItalic(description.italic);
    _font.setUnderline(description.underline);
    _font.setStrikeOut(description.strikeOut);
    // Texts are drawn without anti-aliasing or extra spacing unless asked:
    // the font they are drawn in is made now, so that every copy of this one
    // selected into a context has it instead of making its own.
    ForDrawing(false, 0);
}

const Font& Font::StockSystem() {
    static const Font font([] {
        FontDescription description;
        description.height = -kDefaultPixelSize;
        description.weight = 700;
        description.faceName = "DejaVu Sans";
        return description;
    }());
    return font;
}

void Font::Delete(const Font* font) {
    if (font && !font->IsStock()) delete font;
}

QFont Font::ForDrawing(bool antialias, int characterExtra) const {
    if (_drawingValid && _drawingAntialias == antialias && _drawingExtra == characterExtra) return _drawing;
    QFont font = _font;
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    if (characterExtra != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, characterExtra);
    _drawing = font;
    _drawingValid = true;
    _drawingAntialias = antialias;
    _drawingExtra = characterExtra;
    return font;
}

} // namespace gdi
