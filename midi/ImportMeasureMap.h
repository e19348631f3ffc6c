#pragma once

#include "midi/MidiFileReader.h"

#include <cstdint>
#include <utility>
#include <vector>

// The measures of an imported score as the conductor track lays them out:
// each measure's meter and length in ticks, and the tempo marks. A meter
// change takes effect at the first bar line at or after its tick, so measures
// are always counted from the last meter change and never drift; meters
// outside 1..99 over 1..128 and tempos of 0 are ignored; the first measure
// has a tempo mark even when the file states no tempo there (120 quarters a
// minute, the file's default). A meter that
// starts inside the first measure makes it a short measure (an upbeat) of
// its own meter, when one states its length. A tempo takes effect on the
// beat nearest to its tick, so a change inside a measure, or one on every
// beat of a ritardando, keeps its place. Past the last
// measure laid out, measures keep the last meter.
class ImportMeasureMap {
public:
    struct Meter {
        int16_t beats = 4;
        int16_t unit = 4;
    };
    // A meter that the file states, and the measure (index from 0) where it
    // takes effect.
    struct MeterChange {
        int32_t measure;
        Meter meter;
    };
    struct TempoMark {
        int32_t measure;       // index from 0
        int16_t beat;          // from 1, in the measure's beat unit
        int16_t quarterPerMin; // quarter notes a minute, 10..999
    };
    static constexpr int32_t kMaxMeasures = 9999;
    static constexpr int16_t kMinTempo = 10;
    static constexpr int16_t kMaxTempo = 999;
    // The tempo of a Standard MIDI File before its first tempo event.
    static constexpr int16_t kFileDefaultTempo = 120;

    ImportMeasureMap() = default;
    // Reads the meter and tempo events of the track (any track: meta events
    // are taken, everything else ignored). `lastTick`, the file's last tick
    // when known, keeps the map's finer ticks within 32 bits.
    ImportMeasureMap(const MidiFileTrack& conductor, int32_t division, int64_t lastTick = 0);
    // The measures of a score given meter by meter (a recording's range), at the division.
    ImportMeasureMap(const std::vector<Meter>& meters, int32_t division);

    // The ticks a quarter takes in the map and in the transcription: the
    // file's division times Scale(), so that every value down to a
    // hundred-twenty-eighth, and so every measure, is a whole number of ticks.
    int32_t Division() const { return _division; }
    // The map's ticks to one tick of the file (1 for the measures of a recording).
    int32_t Scale() const { return _scale; }
    // The meter and length of measure i (i >= 0), and the tick where it starts.
    Meter MeterOf(int32_t i) const;
    int32_t TicksOf(int32_t i) const;
    int64_t StartOf(int32_t i) const;
    // The tick itself when a beat begins there, else the tick where the
    // next beat begins (a bar line when the tick lies in its measure's last beat).
    int64_t BeatAtOrAfter(int64_t tick) const;
    // The measures the conductor track reaches (at least 1).
    int32_t LaidOutCount() const { return _laidOut; }
    const std::vector<TempoMark>& Tempos() const { return _tempos; }
    // The meters the file states, in measure order; the 4/4 that holds
    // before the first of them (or throughout without one) is not among them.
    std::vector<MeterChange> StatedMeters() const;

    int32_t MeasureTicks(Meter meter) const;
    // A meter of exactly `ticks`, in `unit` or a finer unit; 0 beats when none.
    Meter MeterOfTicks(int64_t ticks, int unit) const;

private:
    struct Stretch {
        int32_t firstMeasure;
        int64_t startTick;
        Meter meter;
        bool stated = false; // by a meter event or the caller, not the default
    };
    const Stretch& StretchOf(int32_t i) const;
    int32_t MeasureAt(int64_t tick) const;
    // The measure and beat (from 1) nearest to the tick: a tick nearer to
    // the next bar line than to the measure's last beat is that bar's first.
    std::pair<int32_t, int16_t> BeatAt(int64_t tick) const;

    int32_t _division = 480;
    int32_t _scale = 1;
    std::vector<Stretch> _stretches{Stretch{0, 0, Meter{}}};
    std::vector<TempoMark> _tempos;
    int32_t _laidOut = 1;
};
