#pragma once

#include <cstdint>

class ZunaFont;

// The note-layout values of the note building, insertion, accidental and dot
// drawing code, set by NotePref::Apply from the document's record before every
// redraw. The start values are a new document's and hold until the first
// record is applied.
struct NoteLayoutSettings {
    ZunaFont* headFont = nullptr;    // font of the note-head glyph
    uint8_t headCharacter = 101;     // character of the note-head glyph in that font
    int32_t headSize = 100;          // note-head size
    int32_t stemHeight = 300;        // default height of new stems
    int32_t accidentalNoteGap = 110; // accidental to note (accidental drawing)
    int32_t dotNoteGap = 100;        // note to dot (dot drawing)
    int32_t accidentalGap = 100;     // between accidentals (note building, accidental and ornament insertion)
    int16_t accidentalScope = 1;     // 1 the whole measure, 2 one note
    uint8_t autoSpacing = 1;         // note, rest, dot and tuplet insertion space the measure
    uint8_t autoBeam = 0;            // note and rest insertion beam automatically
    uint8_t spacingGuard = 0;        // voice spacing keeps the width of the symbol before
};

extern NoteLayoutSettings gNoteLayout;
