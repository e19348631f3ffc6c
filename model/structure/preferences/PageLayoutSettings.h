#pragma once

#include <cstdint>

class ZunaFont;

// The gaps of the layout code and the placement of the instrument names,
// set by PagePref::Apply from the document's record before every redraw (the
// page size goes to Document::_pageHeight and Document::_pageWidth). Readers:
// the proportional spacing of voices, the measure-header width, the system
// layout, the page drawing passes and the MIDI-file export.
struct PageLayoutSettings {
    // The pages that show instrument names (namePages).
    static constexpr int16_t kNamesOnAllPages = 1;
    static constexpr int16_t kNamesOnOddPages = 2;
    static constexpr int16_t kNamesOnEvenPages = 3;
    static constexpr int16_t kNamesOnFirstPage = 4;
    // The systems of such a page that show them (namePlacement).
    static constexpr int16_t kNamesOnEverySystem = 1;
    static constexpr int16_t kNamesOnFirstSystem = 2;

    int32_t meterNoteGap = 0;     // time signature to first note
    int32_t noteBarlineGap = 0;   // last note to barline
    int32_t barlineClefGap = 0;   // barline to clef
    int32_t clefKeyGap = 0;       // clef to key signature
    int32_t keyMeterGap = 0;      // key signature to time signature
    uint8_t shiftFirstSystem = 0; // 1: the first system is moved right
    ZunaFont* instrumentNameFont = nullptr;
    int16_t namePages = 0;     // kNamesOn...Pages / kNamesOnFirstPage; others leave the names alone
    int16_t namePlacement = 0; // kNamesOnEverySystem or kNamesOnFirstSystem
};

extern PageLayoutSettings gPageLayout;
