#pragma once

#include <cstdint>

class ZunaFont;

// The values of the symbols attached to notes that the drawing and insertion
// code read: beams (StangPref::Apply), ties (TiePref::Apply), tuplets
// (IrregPref::Apply) and the single-voice exception of forced directions
// (VoicePref::Apply), set from the document's records before every redraw.
// The start values are a new document's.
struct NoteSymbolSettings {
    int32_t beamThickness = 50;     // beam drawing and the hit test of beams
    int32_t beamSpacing = 42;       // space between beams
    int32_t beamNoteDistance = 300; // beam insertion: least distance of a note from its beam

    int32_t tieVerticalOffset = 750; // tie drawing and note dragging
    int32_t tieHorizontalOffset = 0;

    ZunaFont* tupletFont = nullptr;     // tuplet numbers
    uint8_t tupletBracketShape = 0;     // one of the five bracket drawings, 0 to 4
    uint8_t tupletNumberFormat = 0;     // 0 the number alone, 1 the ratio
    int32_t tupletVerticalOffset = 0;   // of the number
    int32_t tupletHorizontalOffset = 0; // of the number
    uint8_t tupletBracketEnd = 2;       // 1 plain bracket, 2 hooked on the last note

    uint8_t singleVoiceOff = 1; // note dragging: forced directions skip a staff of one voice
};

extern NoteSymbolSettings gNoteSymbols;
