#pragma once

#include <cstdint>
#include <string>

class Document;
class FontSymbol;
class GraphicPort;

// The glyphs of key and time signatures, built from names that encode all they
// depend on. A name outside the grammar (a clef code above 13, more than seven
// positions, a display style outside 5 to 10, numbers that do not read) builds
// an empty composite of that name: it draws nothing, and the document that
// holds it still opens and draws.

// "cs", the clef kind code, "$" (the cancelled key had sharps) or "%", one
// character per accidental to cancel ("b" a natural, "-" none), then "D" per
// sharp or "B" per flat of the new key.
FontSymbol* BuildKeySignatureSymbol(GraphicPort* port, Document* document, const char* name);

// "tsC ...", "tsCs ..." (common and cut time: one glyph) or
// "ts n su d su style su size*Face[+ e su f]¤p¤qStyle", laid out in the display
// style of the time-signature settings.
FontSymbol* BuildTimeSignatureSymbol(GraphicPort* port, Document* document, const char* name);

// The face of a time-signature name: after the first "*", up to the first "+"
// or "¤" or the end.
std::string FaceFromTimeSignatureName(const char* name);

// The time-signature settings that the glyph builder reads, published by the
// document's time-signature preferences: the display style (5 "Norm", 6 "Par",
// 7 "Comp", 8 "RipComp", 9 "DenDur", 10 "DenHid") and the numerator and
// denominator offsets (hundredths of the line space).
struct TimeSignatureGlyphSettings {
    int16_t style = 5;
    int32_t numeratorOffset = 0;
    int32_t denominatorOffset = 0;
};
TimeSignatureGlyphSettings GetTimeSignatureGlyphSettings();
void SetTimeSignatureGlyphSettings(const TimeSignatureGlyphSettings& settings);
