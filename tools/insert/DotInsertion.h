#pragma once

#include <cstdint>

class GraphicPort;
class Page;
class System;
class VoiceSymbol;
class WindowSheet;

// The dot buttons of the note palette: a click on a note gives every chord on
// that note's stem one, two or three augmentation dots, or takes them away; a
// click on a rest does the same for the rest. A symbol that has dots loses
// them whatever the button. The symbol's duration leaves the playback
// timeline before the change and enters it again afterwards, and the voice is
// respaced when the document asks for it.
class DotInsertion {
public:
    static constexpr int32_t kDotSpacing = 50; // percent of the line space between dots

    // x is measured from the page's left margin, y from the top of the
    // system. The dispatcher has opened the edit step and asks for a full
    // redraw afterwards. True when a chord or a rest was found.
    static bool InsertDotsAtPoint(WindowSheet* sheet, GraphicPort* port, Page* page, System* system,
                                  int32_t x, int32_t y, int16_t count);
    // Takes the symbol's dots away, or gives it `count` dots. With automatic
    // spacing on, dots that would make the voice outlast its meter are not
    // given: the symbol and the document stay as they were, and false says so.
    static bool ToggleDots(GraphicPort* port, WindowSheet* sheet, VoiceSymbol* symbol, int16_t count);
};
