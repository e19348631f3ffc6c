#pragma once

#include <cstdint>
#include <string>

class Document;
class GraphicPort;
class MeasureStaff;
class Pause;
class SystemCrd;
class Voice;
class WindowSheet;
class WindowZuna;

// The rest palette's click: a rest of the descriptor's value in the current
// voice of the measure staff under the point, at the clicked place of the
// measure and at the staff's middle; its duration enters the voice's
// timeline and the voice is re-beamed and respaced as the document's note
// preferences ask. The MIDI input and import make rests through NewRestAt.
//
// A rest that would make its voice outlast the meter (automatic spacing on)
// is refused before anything is made, unless it is a whole rest put into an
// empty voice, which stands for the whole measure whatever its meter.
class RestInsertion {
public:
    // The rest tool. x is measured from the page's left margin, y from the
    // top of the system; y only chooses the staff. The dispatcher has opened
    // the edit step. True when a rest was made.
    static bool InsertRestAtPoint(SystemCrd& crd, int16_t voice, GraphicPort* port, int32_t x, int32_t y,
                                  const char* descriptor, WindowSheet* sheet, bool allVoices,
                                  WindowZuna* window);
    // "PausaMeta" for "_PausaMeta_" ...; empty for a descriptor naming no rest.
    static std::string RestNameFromDescriptor(const char* descriptor);
    // The value code of the rest (11, 1, 2 .. 128); a descriptor naming no rest
    // fails with "0".
    static uint8_t RestValueCodeFromDescriptor(const char* descriptor);
    // The rest's vertical offset from the staff's top, thousandths of the line
    // space: the middle line (half the line count, truncated).
    static int32_t MiddleOffset(int16_t lineCount);
    // Makes the rest at the position (thousandths of the measure's usable
    // width) with the offset, and puts it at its time-ordered place in the voice.
    static Pause* NewRestAt(GraphicPort* port, Document* document, MeasureStaff* measureStaff, Voice* voice,
                            int32_t position, int32_t yOffset, const char* name, uint8_t valueCode);
};
