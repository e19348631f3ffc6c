#pragma once

#include "model/marks/FontSymbol.h"

#include <cstddef>
#include <cstdint>

class WFont;

#pragma pack(push, 2)

// One character of one face at a size and an offset, all in hundredths of the
// unit: the glyph of a note head, a rest, a clef, an accidental. It caches its
// ink bounds at unit 100 and size 100, measured once after construction and
// again after a change of its vertical offset. Its run-time font is the port
// font of its face, shared by every symbol of that face and never freed with
// the symbol, so that a symbol given back by undo still holds a valid font.
// Registered as "SimpleFont", record of 64 bytes.
class SimpleFont : public FontSymbol {
    PERSISTENT_OBJECT(SimpleFont);

public:
    // Builds the symbol in the current pool, makes its run-time font on the
    // port and measures it there.
    SimpleFont(const char* name, unsigned char glyph, const char* face, int32_t size, int8_t style,
               int32_t xOffset, int32_t yOffset, GraphicPort* port);
    explicit SimpleFont(RestoreTag tag) : FontSymbol(tag) {}
    ~SimpleFont() override;

    void Draw(GraphicPort* port, int x, int y, int unit, int percentage, char alignment) override;
    void GetBounds(Rect& out, GraphicPort* port, int unit, int percentage) override;
    void GetPoint(Point& out, GraphicPort* port, int x, int y, int percentage, int unit) override;
    // The glyph measured at the size Draw gives it on this port; the stored
    // bounds when the port measures nothing.
    void GetDrawnBounds(Rect& out, GraphicPort* port, int unit, int percentage) override;
    // The width in device pixels of the ink Draw paints on this port now; 0
    // when the port measures nothing.
    int32_t GetDrawnPixelWidth(GraphicPort* port, int unit, int percentage);

    // The glyph's bounds at unit 100 and percentage 100, measured on the port at zoom 416.
    void ComputeBounds(Rect& out, GraphicPort* port);

    int32_t GetXOffset() const { return _xOffset; }
    int32_t GetYOffset() const { return _yOffset; }
    // Stores the vertical offset (touching first); the bounds are measured again on next use.
    void SetYOffset(int32_t value);
    int32_t GetSize() const { return _size; }
    int8_t GetStyle() const { return _style; }
    unsigned char GetGlyph() const { return static_cast<unsigned char>(_glyph[0]); }
    // The one-character text of the glyph.
    const char* GetGlyphText() const { return _glyph; }
    std::string_view GetFace() const;
    bool BoundsStale() const { return _boundsStale != 0; }
    WFont* GetRunTimeFont() const { return _font; }

    // After loading: the stored run-time font is an address of another run; the
    // font is made again from the face on the first port that draws or measures.
    void AfterLoad();
    // Zeroes the run-time font's address in a copy of a record about to be written.
    static void ClearRunTimeFields(void* copy);

private:
    // The shared port font of the face, made on this port when there is none yet.
    WFont* RunTimeFont(GraphicPort* port);
    void SelectFont(GraphicPort* port, int size);
    // The ink box in device pixels, relative to the drawing point, as Draw
    // paints the glyph on this port now; empty when the port measures nothing.
    Rect DrawnDeviceBox(GraphicPort* port, int unit, int percentage);

    Stringa* _face;       // 22: owned
    uint8_t _boundsStale; // 26: 1 when the cached bounds must be measured again
    uint8_t _filler27;    // 27
    Rect _bounds;         // 28: at unit 100 and percentage 100, relative to the drawing point
    WFont* _font;         // 44: run-time port font; meaningless in a file
    int32_t _size;        // 48
    int8_t _style;        // 52
    uint8_t _filler53;    // 53
    int32_t _xOffset;     // 54
    int32_t _yOffset;     // 58: down positive
    char _glyph[2];       // 62: the character and a terminating 0
};

#pragma pack(pop)

template <> struct RecordLayout<SimpleFont> {
    static_assert(sizeof(SimpleFont) == 64);
    static_assert(offsetof(SimpleFont, _face) == 22 && offsetof(SimpleFont, _boundsStale) == 26 &&
                  offsetof(SimpleFont, _filler27) == 27 && offsetof(SimpleFont, _bounds) == 28 &&
                  offsetof(SimpleFont, _font) == 44 && offsetof(SimpleFont, _size) == 48 &&
                  offsetof(SimpleFont, _style) == 52 && offsetof(SimpleFont, _filler53) == 53 &&
                  offsetof(SimpleFont, _xOffset) == 54 && offsetof(SimpleFont, _yOffset) == 58 &&
                  offsetof(SimpleFont, _glyph) == 62);
};
