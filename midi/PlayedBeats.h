#pragma once

#include <cstdint>

class Measure;

// How many beats a measure lasts when it plays and when it is exported. A
// measure lasts the beats of its meter, unless its music reaches past them
// (a measure given a meter shorter than what it holds): it then lasts as many
// whole beats as its notes take, so that every note written in it sounds at
// its written place and the next measure starts after it. A note's start
// takes the beat it stands on; a note's end on the start of a beat takes only
// the beats before it.
class PlayedBeats {
public:
    // The beats the measure's note-on and note-off marks reach, 0 when it has none.
    static int32_t Reached(Measure* measure);
    // `meterBeats` (the beats its meter gives it), or the beats its music
    // reaches when they are more.
    static int32_t Of(Measure* measure, int32_t meterBeats);
};
