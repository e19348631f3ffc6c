#include "platform/gdi/Font.h"

#include "platform/MusicFonts.h"
#include "platform/ProgramFaces.h"
#include "platform/TextFonts.h"
#include "platform/gdi/Windows1252.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace gdi {

namespace {
constexpr int kDefaultPixelSize = 16;
// A glyph the face lacks draws as the face's own missing-glyph box, never as a
// glyph of a face the host happens to have.
constexpr QFont::StyleStrategy kOwnGlyphsOnly = QFont::NoFontMerging;

// The face a font is made in: one of the program's own, whatever the name
// asked (platform/ProgramFaces.h). The program's fonts are registered by the
// first font made with the application object there (later calls only report
// the first outcome), so that no font is made before they are there.
QString OwnFaceInFont(const QString& asked) {
    LoadTextFonts();
    LoadMusicFonts();
    return ProgramFaces::Resolve(asked);
}

QFont BaseFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setStyleStrategy(kOwnGlyphsOnly);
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
    const QString family =
        OwnFaceInFont(TextFromWindows1252(description.faceName.c_str(), int(description.faceName.size())));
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
        description.faceName = ProgramFaces::kSans;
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
    font.setStyleStrategy(
        QFont::StyleStrategy((antialias ? QFont::PreferAntialias : QFont::NoAntialias) | kOwnGlyphsOnly));
    if (characterExtra != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, characterExtra);
    _drawing = font;
    _drawingValid = true;
    _drawingAntialias = antialias;
    _drawingExtra = characterExtra;
    return font;
}

} // namespace gdi
