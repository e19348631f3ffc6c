#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class GraphicPort;
class MeasureStaff;
class SystemCrd;
class Voice;
class VoiceSymbolCrd;
class WindowSheet;
class ZunaFont;

// The lyric tool: the text prepared in the document's lyric preferences,
// split at each "/", laid under the music one syllable per chord or rest. A
// click on a note or a rest puts the first syllable under that chord or rest,
// the next under the next symbol of the same voice, and so on into the
// following measures of the same staff, until the syllables or the voice run
// out. An empty syllable (two "/" in a row) leaves its symbol bare, the
// syllable before held over it; a chord whose notes are all tied from the
// chord before takes no syllable of its own. Text that finds no symbol is
// named to the user (InsertionRefusal::TextLeftOver). Each syllable goes two
// line spaces below the staff's bottom line, or below the lowest lyric its
// symbol already carries, so that successive clicks stack verses; the staves
// below move down where the verses need room (KeepRoomForVerses). Runs
// inside the caller's edit step.

// The click entry: x from the page's left margin, y from the system's top.
// The voice is the clicked symbol's; the tool bar's is not used. Syllables
// are filed in the sheet only when their symbol lies on the clicked page:
// the others are drawn when their page is shown.
void InsertLyricAtPoint(const SystemCrd& crd, WindowSheet* sheet, int16_t voice, GraphicPort* port, int32_t x,
                        int32_t y);
// The syllable that starts at the position: the run up to the next "/" or the
// text's end, empty between two "/" in a row or after a leading one; the
// position moves past the "/" that ends it, and stays on the end of the text
// when no "/" does. None at the end of the text.
std::optional<std::string> NextSyllable(std::string_view text, size_t& position);
// Attaches a syllable in the font (whose reference it takes) under the
// coordinate's symbol, lowest being the staff's bottom line (system-relative
// page units): x offset 0, y two line spaces below the lowest of the bottom
// and the symbol's lyrics. With a sheet, files it on the sheet's page.
void AddLyricToSymbol(GraphicPort* port, WindowSheet* sheet, int32_t lineSpace, VoiceSymbolCrd& symbol,
                      int32_t bottom, ZunaFont* font, const std::string& syllable);
// Moves the coordinate to the next chord or rest of its voice, continuing
// with the first symbol of the voice of the same number on the same document
// staff in the following measures; its symbol becomes none at the end. Grace
// chords are passed over: their syllable belongs to the main note; so are
// chords held on by ties from the chord before.
void NextVoiceSymbol(VoiceSymbolCrd& symbol);
// The voice of that number in the measure staff, none when it has none.
Voice* FindVoice(MeasureStaff* measureStaff, uint16_t number);

// Fills the lyric tool's click slot when it is empty.
void InstallLyricEntry();
