#pragma once

#include <cstdint>

class ZunaFont;

// The values of time signatures, metronome marks, repeat endings and codas,
// and the part-extraction flags, set from the document's records before every
// redraw (TimeMeasurePref::Apply, RipetitionPref::Apply, ExtractionPref::Apply).
// Time-signature insertion, the measure layout, the metronome-mark drawing
// and insertion, the repeat drawing, coda insertion and the cloning operations
// of part extraction read them. The start values are a new document's.
struct ScoreSymbolSettings {
    ZunaFont* timeSignatureFont = nullptr;  // measure layout
    uint8_t timeSignaturePlacement = 1;     // 1 every staff, 2 between staves, 4 top and bottom
    uint8_t timeSignaturesHidden = 0;       // 1 when the record's hide field holds 1
    uint8_t timeSignatureStyle = 5;         // display style 5 to 10
    int32_t numeratorOffset = 0;            // hundredths of the line space
    int32_t denominatorOffset = 0;          //
    uint8_t metronomePlacement = 34;        // 34 above the first staff, 36 above each, 37 hidden
    int32_t metronomeDistance = 300;        // from the staff
    int32_t metronomeHorizontal = 300;      // horizontal position
    ZunaFont* metronomeNoteFont = nullptr;  // metronome-mark insertion
    ZunaFont* metronomeDigitFont = nullptr; //
    int16_t metronomeReference = 38;        // 38 as the time signature, 39 custom
    int16_t metronomeReferenceNote = 1;     // note value button 1 to 8, 0 none
    int16_t metronomeReferenceDots = 106;   // a count 0 to 4, or dot button 106 to 109
    int32_t metronomeTupletNumerator = 1;   //
    int32_t metronomeTupletDenominator = 1; //

    ZunaFont* endingFont = nullptr; // drawing of repeat endings
    ZunaFont* codaFont = nullptr;   // coda insertion and drawing
    uint8_t repeatFlag32 = 1;       // read by nothing
    uint8_t repeatFlag33 = 1;       // read by nothing

    // Numbered from 0: 1 lets slur anchors be copied, 3 arpeggios, clefs,
    // dynamics and miscellaneous symbols, 8 ottava anchors.
    uint8_t extractionFlags[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t extractionLastFlag = 1; // read by nothing
};

extern ScoreSymbolSettings gScoreSymbols;
