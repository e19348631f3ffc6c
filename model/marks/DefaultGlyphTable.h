#pragma once

#include <cstdint>

class FontSymbol;
class GraphicPort;

// The program's built-in glyphs by exact name: each builds one SimpleFont or a
// CompositeSymbol of SimpleFonts, every member carrying the requested name,
// style 0, in the two music fonts. Sizes and offsets are hundredths of the line
// space; the character codes are those of the music fonts' character map.

enum class GlyphFace : uint8_t { Main, Second }; // "Brunatelo", "Varentolo"
const char* GlyphFaceName(GlyphFace face);

struct GlyphMember {
    uint8_t glyph;
    GlyphFace face;
    int16_t size;
    int16_t x;
    int16_t y;
};

// The fixed glyphs are found in two groups: the clefs, note heads, flags and
// rests before the name grammars are tried, the others after them.
enum class GlyphGroup : uint8_t { Early, Late };

struct FixedGlyph {
    const char* name;
    GlyphGroup group;
    bool composite;
    uint8_t count;
    GlyphMember members[4];
};

// The entry of the exact name in the group, null when there is none.
const FixedGlyph* FindFixedGlyph(const char* name, GlyphGroup group);
// Every entry, for tests and for the font map check.
const FixedGlyph* FixedGlyphs(int& count);

// Builds the entry's symbol in the current pool, named by the entry's name.
FontSymbol* BuildFixedGlyph(GraphicPort* port, const FixedGlyph& entry);
