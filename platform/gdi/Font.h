#pragma once

#include <QFont>
#include <string>

namespace gdi {

// The logical description a font is made from. `height` < 0 asks for that many
// pixels of character height (the em), > 0 for that cell height (ascent plus
// descent), 0 for the default size. Escapement in tenths of a degree,
// counter-clockwise; weight 0 is the default, 700 bold. The face name is in
// Windows-1252 bytes.
struct FontDescription {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string faceName;
};

// A font made from a logical description: the face, the pixel size and style,
// and the escapement at which text is drawn. Hinting is full so that advances
// are whole pixels, as text measurement and drawing must agree.
class Font {
public:
    explicit Font(const FontDescription& description);

    // The stock font a device context holds when no other is selected.
    static const Font& StockSystem();
    // Deletes a font made with `new`; the stock font and null are left alone.
    static void Delete(const Font* font);
    bool IsStock() const { return this == &StockSystem(); }

    // The font to draw with: with or without anti-aliasing, with extra spacing per character.
    QFont ForDrawing(bool antialias, int characterExtra) const;
    const QFont& Base() const { return _font; }
    int Escapement() const { return _escapement; }

private:
    QFont _font;
    int _escapement;
    // The last font made to draw with, and what it was made for: a font made
    // afresh looks its face up again on first use, and a page draws
    // thousands of texts in few fonts.
    mutable QFont _drawing;
    mutable bool _drawingValid = false;
    mutable bool _drawingAntialias = false;
    mutable int _drawingExtra = 0;
};

} // namespace gdi
