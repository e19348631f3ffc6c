#pragma once

#include <cstdint>

class ChordSymbol;
class Document;
class GraphicPort;
class MarkValue;
class Measure;
class Note;
class Page;
class TieValue;
class VoiceSymbol;

// Small queries of the note-symbol code that drawing, control points and the
// structure commands share: the measure of a page that holds a voice symbol,
// the measures and systems of a tie's anchors, and the apply step of the
// tuplet settings command.

// The measure of the page whose voices hold the symbol; a symbol that is not
// on the page fails with "0".
Measure* FindMeasureOfSymbol(VoiceSymbol* symbol, Page* page);

// The symbol of the note's chord; null for a note outside a chord.
ChordSymbol* ChordSymbolOf(Note* note);

// The measure of the tie's first anchor ("tie", "mrk1").
Measure* TieStartMeasure(TieValue* tie);
// The measure of the tie's last anchor ("tie", "mrk1").
Measure* TieEndMeasure(TieValue* tie);
// The first anchor of the tie that is not the given one; null when the tie has
// no other (a tie cut in half by a damaged file or an extraction).
MarkValue* TieOtherMark(TieValue* tie, MarkValue* mark);
// True when the tie's first two anchors lie in measures of one system; a tie
// with a single anchor spans nothing and counts as in one system ("mrk1").
bool TieInOneSystem(TieValue* tie);

// The style buttons of the tuplet settings (15 to 18, 21 to 26) and the two
// bracket-end buttons.
constexpr int16_t kTupletBracketPlain = 19;
constexpr int16_t kTupletBracketHooked = 20;

// Stores the document's text font of that face, size and style as the tuplet
// font, the shape and variant of the style button (another code changes
// neither), the bracket end of the bracket button (likewise), and applies the
// tuplet preferences.
void SetTupletStyle(GraphicPort* port, Document* document, const char* face, int16_t size, uint8_t style,
                    int16_t styleCode, int16_t bracketCode);
