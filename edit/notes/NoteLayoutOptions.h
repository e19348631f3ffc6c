#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GraphicPort;
class Note;
class NotePref;
class Stem;
class WindowSheet;
class ZunaFont;

// The upkeep after "Configuration Notes-Barres-Accidents": the selected notes
// and stems take the head shape, the head size, the stem height and the
// accidental spacing of the document's note settings. Inside the caller's
// edit step; the notes and stems are read from the edit range.
namespace HeadShape {
constexpr int16_t kByValue = 1;
constexpr int16_t kCross = 2;
constexpr int16_t kOpenDiamond = 3;
constexpr int16_t kFilledDiamond = 4;
constexpr int16_t kLine = 5;
constexpr int16_t kCustom = 6;
} // namespace HeadShape

// The head glyph name of a shape 1 to 5 for a chord of the value, "Grace"
// before it for a grace note; empty for any other shape.
std::string HeadShapeGlyphName(int16_t shape, uint8_t value, bool grace);
// The glyph description of the custom head: the name ("Custom" and the
// character, "Grace" before it for a grace note), the font's face with every
// blank turned into "_", its size, its style and two zeros, one per line.
// Works on a copy: the font keeps its own name. Empty without a character
// (0): no head is given a glyph that names none.
std::string CustomHeadDescription(const ZunaFont* font, uint8_t character, bool grace);
// The text with every blank turned into "_"; answers its length.
size_t UnderscoreSpaces(std::string& text);

void SetNoteHeadShapes(GraphicPort* port, const std::vector<Note*>& notes, int16_t shape, NotePref* settings);
void SetStemsLength(const std::vector<Stem*>& stems, int32_t length);
void SetNoteHeadSize(const std::vector<Note*>& notes, int32_t size);
// Every sign of every note of the stems placed anew with the gap.
void ReplaceNoteAccidentals(GraphicPort* port, const std::vector<Stem*>& stems, int32_t gap);

// The four passes on every document staff's selected notes and stems of the
// voice, the beams refitted and the chords filed again.
void ApplyNoteOptions(GraphicPort* port, WindowSheet* sheet, int16_t shape, uint16_t voice);
