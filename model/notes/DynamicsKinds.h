#pragma once

#include <string_view>

// The dynamics marks of the palette, kinds 1 to 17: the glyph name that the
// dynamics insertion gives a new mark (a composite of music-font letters) and,
// for kinds 1 to 12, the entry of the document's twelve dynamics velocities
// (pppp, ppp, pp, p, mp, sf, mf, f, ff, fff, ffff, rf) that the notes after
// the mark are given: the entry of the dynamic the glyph shows. A mark itself
// stores only its glyph.
class DynamicsKinds {
public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 17;
    static constexpr int kLastWithVelocity = 12;

    // The glyph name of the kind, null outside 1 to 17.
    static const char* GlyphName(int kind);
    // The 1-based velocity entry of the kind; 0 for a kind without a velocity.
    static int VelocityEntry(int kind);
    // The kind whose glyph has that name; 0 for a name of none.
    static int KindOfGlyph(std::string_view name);
};
