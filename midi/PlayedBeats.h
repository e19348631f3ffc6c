#pragma once

#include "midi/ImportMeasureMap.h"

#include <cstdint>
#include <vector>

class Measure;

// How many beats a measure lasts in time: the one answer that the player, the
// play cursor, the MIDI export, real-time recording, step entry, the record
// range and the velocity ramp all take, so that each of them puts a time at
// the same measure and beat. A measure lasts the beats of its meter (4/4 when
// its meter cannot be counted), unless its music reaches past them (a measure
// given a meter shorter than what it holds, or a voice written past its
// meter): it then lasts as many whole beats as its longest voice is written
// for, its rests as much as its notes, so that every note written in it
// sounds at its written place and the next measure starts after it, as a
// musician reading it counts. A grace note takes no time of the measure; a
// whole rest alone in its voice stands for the measure, whatever its meter.
// Its sound events all fall inside it, a note's end on the start of a beat
// taking only the beats before it. A multi-measure rest lasts every bar it
// stands for.
class PlayedBeats {
public:
    struct Meter {
        int32_t beats = 4;       // of each bar
        int16_t unit = 4;        // the meter's beat unit, as written
        int32_t bars = 1;        // the measures a multi-measure rest stands for, else 1
        bool lengthened = false; // more beats than its meter gives it
        int32_t Total() const { return beats * bars; }
    };

    // The whole beats of `unit` (a beat unit as written) that the measure's
    // longest voice is written for, 0 when it holds none.
    static int32_t Written(Measure* measure, int16_t unit);
    // The beats the measure's note-on and note-off marks reach, 0 when it
    // has none: a mark never lies past the written music of a sound score.
    static int32_t Reached(Measure* measure);
    // The meter the measure is played in.
    static Meter MeterOf(Measure* measure);
    // Every beat the measure lasts, every bar of a multi-measure rest counted.
    static int32_t Of(Measure* measure);
    // The measures as a recording lays them out, one meter each, in their order.
    static std::vector<ImportMeasureMap::Meter> Meters(const std::vector<Measure*>& measures);

    // Where a time falls: the measure (its index in the list) and the beat
    // (from 1, in the measure's beat unit) that hold it.
    struct Place {
        int32_t index = 0;
        int32_t beat = 1;
    };
    // The place of `ticks` after the first measure's start, the measures laid
    // end to end at `division` ticks a quarter, each lasting every beat
    // MeterOf gives it. A time before the start falls on the first beat, one
    // past the last measure in that measure's last beat.
    static Place PlaceOf(const std::vector<Measure*>& measures, int64_t ticks, int32_t division);
};
