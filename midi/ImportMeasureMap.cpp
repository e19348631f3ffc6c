#include "midi/ImportMeasureMap.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaMeter = 0x58;
constexpr int kMaxBeats = 99;
constexpr int kMaxUnitPower = 7; // denominators up to 128
constexpr int64_t kMicrosecondsPerMinute = 60000000;
// A whole note of 4 x 32 ticks per quarter divides by 128.
constexpr int32_t kTicksPerQuarterForEveryValue = 32;
// Times of the transcription, with room for a measure's arithmetic past them.
constexpr int64_t kMaxScaledTick = INT32_MAX / 2;

} // namespace

ImportMeasureMap::ImportMeasureMap(const MidiFileTrack& conductor, int32_t division, int64_t lastTick)
    : _division(std::max<int32_t>(division, 1)) {
    // A division such as 100 or 7 gives a hundred-twenty-eighth (or an
    // eighth) no whole number of ticks: the map counts in finer ticks, a
    // whole multiple of the file's, in which every value is exact.
    _scale = kTicksPerQuarterForEveryValue / std::gcd(_division, kTicksPerQuarterForEveryValue);
    // A very long file at a very fine division keeps coarser ticks rather
    // than times past 32 bits.
    while (_scale > 1 && lastTick * _scale > kMaxScaledTick)
        _scale /= 2;
    _division *= _scale;
    int32_t lastEventMeasure = 0;
    for (const MidiFileEvent& event : conductor.events) {
        if (event.status != 0xFF) continue;
        const auto& d = event.data;
        if (event.data1 == kMetaMeter && d.size() >= 2) {
            const int nn = uint8_t(d[0]);
            const int dd = uint8_t(d[1]);
            if (nn < 1 || nn > kMaxBeats || dd > kMaxUnitPower) continue;
            const Stretch& last = _stretches.back();
            const int32_t length = MeasureTicks(last.meter);
            const int64_t since = event.tick * _scale - last.startTick;
            // A meter that starts inside the first measure makes that measure
            // the short one (an upbeat), when a meter can state its length.
            if (last.firstMeasure == 0 && since > 0 && since < length && _stretches.size() == 1) {
                const Meter upbeat = MeterOfTicks(since, 1 << dd);
                if (upbeat.beats > 0) {
                    _stretches.back() = Stretch{0, 0, upbeat, true};
                    _stretches.push_back(Stretch{1, since, Meter{int16_t(nn), int16_t(1 << dd)}, true});
                    lastEventMeasure = std::max(lastEventMeasure, 1);
                    continue;
                }
            }
            // The new meter starts at the first bar line at or after the event.
            const int64_t measures = (since + length - 1) / length;
            if (last.firstMeasure + measures > kMaxMeasures) continue;
            const Stretch next{int32_t(last.firstMeasure + measures), last.startTick + measures * length,
                               Meter{int16_t(nn), int16_t(1 << dd)}, true};
            if (next.firstMeasure == last.firstMeasure)
                _stretches.back() = next; // a meter replaces one of no measures
            else
                _stretches.push_back(next);
            lastEventMeasure = std::max(lastEventMeasure, next.firstMeasure);
        } else if (event.data1 == kMetaTempo && d.size() >= 3) {
            const int64_t t = (int64_t(uint8_t(d[0])) << 16) | (int64_t(uint8_t(d[1])) << 8) | uint8_t(d[2]);
            if (t == 0) continue;
            const int64_t bpm =
                std::clamp<int64_t>((kMicrosecondsPerMinute + t / 2) / t, kMinTempo, kMaxTempo);
            const auto [measure, beat] = BeatAt(event.tick * _scale);
            if (measure >= kMaxMeasures) continue;
            if (!_tempos.empty() && _tempos.back().measure == measure && _tempos.back().beat == beat)
                _tempos.back().quarterPerMin = int16_t(bpm); // the last tempo of a beat holds
            else
                _tempos.push_back(TempoMark{measure, beat, int16_t(bpm)});
            lastEventMeasure = std::max(lastEventMeasure, measure);
        }
    }
    // Until its first tempo event a file plays at 120 quarters a minute, as
    // every MIDI player plays it: without a mark there the score would play
    // at its own default of a quarter a second, half as fast.
    if (_tempos.empty() || _tempos.front().measure > 0 || _tempos.front().beat > 1)
        _tempos.insert(_tempos.begin(), TempoMark{0, 1, kFileDefaultTempo});
    _laidOut = lastEventMeasure + 1;
}

ImportMeasureMap::ImportMeasureMap(const std::vector<Meter>& meters, int32_t division)
    : _division(std::max<int32_t>(division, 1)) {
    int64_t tick = 0;
    for (std::size_t i = 0; i < meters.size() && i < std::size_t(kMaxMeasures); ++i) {
        Meter meter = meters[i];
        if (meter.beats < 1 || meter.beats > kMaxBeats || meter.unit < 1) meter = Meter{};
        const Stretch& last = _stretches.back();
        if (i == 0)
            _stretches.back() = Stretch{0, 0, meter, true};
        else if (meter.beats != last.meter.beats || meter.unit != last.meter.unit)
            _stretches.push_back(Stretch{int32_t(i), tick, meter, true});
        tick += MeasureTicks(meter);
    }
    _laidOut = std::max<int32_t>(1, int32_t(meters.size()));
}

ImportMeasureMap::Meter ImportMeasureMap::MeterOfTicks(int64_t ticks, int unit) const {
    // In the unit of the meter that follows, or in finer ones.
    for (int u = std::max(unit, 1); u <= (1 << kMaxUnitPower); u *= 2) {
        const int64_t scaled = ticks * u;
        const int64_t quarterTicks = int64_t(_division) * 4;
        if (scaled % quarterTicks != 0) continue;
        const int64_t beats = scaled / quarterTicks;
        if (beats >= 1 && beats <= kMaxBeats) return Meter{int16_t(beats), int16_t(u)};
    }
    return Meter{0, 0};
}

std::vector<ImportMeasureMap::MeterChange> ImportMeasureMap::StatedMeters() const {
    std::vector<MeterChange> changes;
    for (const Stretch& stretch : _stretches)
        if (stretch.stated) changes.push_back(MeterChange{stretch.firstMeasure, stretch.meter});
    return changes;
}

int32_t ImportMeasureMap::MeasureTicks(Meter meter) const {
    const int64_t ticks = int64_t(meter.beats) * _division * 4;
    // In 32 bits when the ticks fit, as they do for a file's meters (a 64-bit
    // division is a library call here); the quotient is the same.
    if (ticks >= 0 && ticks <= INT32_MAX && meter.unit > 0)
        return std::max<int32_t>(1, int32_t(ticks) / int32_t(meter.unit));
    return std::max<int32_t>(1, int32_t(ticks / meter.unit));
}

const ImportMeasureMap::Stretch& ImportMeasureMap::StretchOf(int32_t i) const {
    auto it = std::upper_bound(_stretches.begin(), _stretches.end(), i,
                               [](int32_t m, const Stretch& s) { return m < s.firstMeasure; });
    return *(it - 1);
}

ImportMeasureMap::Meter ImportMeasureMap::MeterOf(int32_t i) const {
    return StretchOf(i).meter;
}

int32_t ImportMeasureMap::TicksOf(int32_t i) const {
    return MeasureTicks(MeterOf(i));
}

int64_t ImportMeasureMap::StartOf(int32_t i) const {
    const Stretch& s = StretchOf(i);
    return s.startTick + int64_t(i - s.firstMeasure) * MeasureTicks(s.meter);
}

int32_t ImportMeasureMap::MeasureAt(int64_t tick) const {
    auto it = std::upper_bound(_stretches.begin(), _stretches.end(), tick,
                               [](int64_t t, const Stretch& s) { return t < s.startTick; });
    const Stretch& s = *(it - 1);
    return int32_t(
        std::min<int64_t>(s.firstMeasure + (tick - s.startTick) / MeasureTicks(s.meter), kMaxMeasures));
}

std::pair<int32_t, int16_t> ImportMeasureMap::BeatAt(int64_t tick) const {
    const int32_t measure = MeasureAt(tick);
    if (measure >= kMaxMeasures) return {measure, 1};
    const Meter meter = MeterOf(measure);
    const int64_t beatTicks = std::max<int64_t>(1, MeasureTicks(meter) / std::max<int16_t>(meter.beats, 1));
    const int64_t beat = (tick - StartOf(measure) + beatTicks / 2) / beatTicks;
    if (beat >= meter.beats) return {measure + 1, 1};
    return {measure, int16_t(beat + 1)};
}

int64_t ImportMeasureMap::BeatAtOrAfter(int64_t tick) const {
    const int32_t measure = MeasureAt(std::max<int64_t>(tick, 0));
    const Meter meter = MeterOf(measure);
    const int64_t beatTicks = std::max<int64_t>(1, MeasureTicks(meter) / std::max<int16_t>(meter.beats, 1));
    const int64_t start = StartOf(measure);
    const int64_t beats = (std::max<int64_t>(tick - start, 0) + beatTicks - 1) / beatTicks;
    return std::min(start + beats * beatTicks, start + MeasureTicks(meter));
}
