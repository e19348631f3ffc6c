#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the transcription of one note track decides, before any score object
// is made: per MIDI channel a voice of one of the track's two staves, holding
// chords and rests measure by measure with their values, dots, tuplets and ties.

struct ImportSettings {
    int16_t grid = 4;         // quantisation 0 (none) .. 7 (a hundred-twenty-eighth); 4 a sixteenth
    bool tupletsOn = false;   // tuplets are looked for
    int16_t tupletKind = 1;   // 1..5: sizes 3 .. 2 x kind + 1 are tried
    int16_t tupletFinest = 4; // the shortest written value inside a tuplet (value code)
};

struct TranscribedNote {
    int8_t key = 60;
    int8_t velocity = 64;
    bool tieToNext = false; // tied to the note of the same key in the voice's next symbol
};

struct TranscribedSymbol {
    bool rest = false;
    int32_t measure = 0; // index of the measure from the first imported one
    int32_t offset = 0;  // ticks from the start of the measure
    int32_t ticks = 0;   // the time it takes
    uint8_t value = 4;   // note-value code 1..128
    int16_t dots = 0;
    int16_t tupletNum = 1; // tupletDen notes in the time of tupletNum
    int16_t tupletDen = 1;
    int32_t tupletGroup = -1; // symbols of one group share the number
    std::vector<TranscribedNote> notes;
};

struct TranscribedVoice {
    int channel = 0; // 0..15
    int staff = 0;   // 0 the track's first staff, 1 its second
    int voice = 1;   // 1..8
    std::vector<TranscribedSymbol> symbols;
};

struct TranscribedTrack {
    std::string name;
    std::vector<TranscribedVoice> voices;
    int32_t highCount = 0; // note-ons with key >= 60
    int32_t lowCount = 0;  // and below
    int32_t measuresUsed = 0;
    bool secondStaffUsed = false;
    int16_t program[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int16_t volume[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool tooLong = false; // the music needs more measures than a score may hold
};
