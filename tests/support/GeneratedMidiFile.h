#pragma once

// A Standard MIDI File like the long ones users import: a conductor track of
// a 4/4 meter and 40 tempo changes, then note tracks of eighths, quarters,
// three-note chords and triplet eighths, each note a few ticks early or late
// as a performer plays it, one channel per track. The same arguments give the
// same bytes.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace generated_midi {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t kDivision = 480;

inline void Put32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

inline void PutVlq(Bytes& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = uint8_t(v & 0x7F);
    while (v >>= 7)
        tmp[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n)
        b.push_back(tmp[--n]);
}

inline void PutChunk(Bytes& file, const char* tag, const Bytes& body) {
    file.insert(file.end(), tag, tag + 4);
    Put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
}

struct TimedEvent {
    uint32_t tick;
    uint8_t status, key, velocity;
};

inline Bytes TrackBody(std::vector<TimedEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
    Bytes body;
    uint32_t last = 0;
    uint8_t running = 0;
    for (const TimedEvent& e : events) {
        PutVlq(body, e.tick - last);
        last = e.tick;
        if (e.status != running) body.push_back(e.status); // running status where it can
        running = e.status;
        body.push_back(e.key);
        body.push_back(e.velocity);
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return body;
}

// `tracks` note tracks of `notesPerTrack` notes each; after every eight steps
// of music (twelve notes, six and a half beats) a track rests `restBeats`
// beats, as the parts of a long orchestral file do. The conductor track
// changes the tempo `tempoChanges` times, every eight measures.
inline Bytes GeneratedMidiFile(int tracks, int notesPerTrack, int restBeats = 0, int tempoChanges = 40) {
    Bytes file{
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(tracks + 1), kDivision >> 8, kDivision & 0xFF};
    Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8};
    for (int i = 0; i < tempoChanges; ++i) {
        const uint32_t micro = 400000 + uint32_t(i % 5) * 50000;
        PutVlq(conductor, i == 0 ? 0 : 8 * 4 * kDivision);
        conductor.insert(conductor.end(),
                         {0xFF, 0x51, 0x03, uint8_t(micro >> 16), uint8_t(micro >> 8), uint8_t(micro)});
    }
    conductor.insert(conductor.end(), {0x00, 0xFF, 0x2F, 0x00});
    PutChunk(file, "MTrk", conductor);
    uint32_t seed = 12345;
    auto random = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int t = 0; t < tracks; ++t) {
        std::vector<TimedEvent> events;
        const uint8_t channel = uint8_t(t % 16 == 9 ? 0 : t % 16);
        const uint8_t on = uint8_t(0x90 | channel);
        const int base = 36 + (t * 5) % 40;
        uint32_t tick = 0;
        int made = 0;
        for (int step = 0; made < notesPerTrack; ++step) {
            const int shape = step % 8;
            if (shape == 0 && step > 0) tick += uint32_t(restBeats) * kDivision;
            auto note = [&](uint32_t at, uint32_t length, int key) {
                const int jitter = int(random(9)) - 4;
                const uint32_t start = uint32_t(std::max<int>(0, int(at) + jitter));
                events.push_back({start, on, uint8_t(key), 90});
                events.push_back({start + length - 10, on, uint8_t(key), 0});
                ++made;
            };
            const int key = base + int(random(12));
            if (shape < 3) { // eighths
                note(tick, 240, key);
                tick += 240;
            } else if (shape == 3) { // a chord of three quarters
                for (int k : {0, 4, 7})
                    note(tick, 480, key + k);
                tick += 480;
            } else if (shape == 4) { // triplet eighths
                for (int i = 0; i < 3; ++i)
                    note(tick + uint32_t(i) * 160, 160, key + i);
                tick += 480;
            } else { // quarters
                note(tick, 480, key);
                tick += 480;
            }
        }
        PutChunk(file, "MTrk", TrackBody(std::move(events)));
    }
    return file;
}

// A file like the long played ones whose layout costs the most: its music
// changes from section to section of eight measures, as a symphony's does.
// Each section has its meter (4/4, 3/4, 6/8, 2/4 and 5/4 in turn, stated
// where it begins), its tempo, and a density that each part follows in its
// own way: a part rests the whole section, holds long notes tied over every
// bar line, plays quarters, eighths with chords of three, triplet eighths
// with chords, or runs of sixteenths with chords of four on the beats. So the
// measures need very different room, from a few long notes to dense runs in
// every part. Each onset is a few ticks early or late, as played; the same
// arguments give the same bytes.
inline Bytes PlayedMidiFile(int tracks, int measures) {
    constexpr int kSectionMeasures = 8;
    struct Meter {
        uint8_t beats, power; // the denominator as a power of two
    };
    constexpr Meter kMeters[] = {{4, 2}, {3, 2}, {6, 3}, {2, 2}, {5, 2}};
    constexpr int kMeterCount = int(sizeof kMeters / sizeof kMeters[0]);
    // The density of each section in turn, 0 (sparse) to 5 (dense).
    constexpr int kDensities[] = {2, 5, 1, 4, 0, 3, 5, 2, 1, 4, 3, 0};
    constexpr int kDensityCount = int(sizeof kDensities / sizeof kDensities[0]);
    auto ticksOf = [&](const Meter& meter) { return uint32_t(meter.beats) * 4 * kDivision >> meter.power; };
    const int sections = (measures + kSectionMeasures - 1) / kSectionMeasures;
    Bytes file{
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(tracks + 1), kDivision >> 8, kDivision & 0xFF};
    Bytes conductor;
    uint32_t sinceLast = 0;
    for (int s = 0; s < sections; ++s) {
        const Meter& meter = kMeters[s % kMeterCount];
        const uint32_t micro = 400000 + uint32_t((s * 3) % 7) * 40000;
        PutVlq(conductor, sinceLast);
        conductor.insert(conductor.end(), {0xFF, 0x58, 0x04, meter.beats, meter.power, 24, 8});
        PutVlq(conductor, 0);
        conductor.insert(conductor.end(),
                         {0xFF, 0x51, 0x03, uint8_t(micro >> 16), uint8_t(micro >> 8), uint8_t(micro)});
        const int inSection = std::min(kSectionMeasures, measures - s * kSectionMeasures);
        sinceLast = uint32_t(inSection) * ticksOf(meter);
    }
    conductor.insert(conductor.end(), {0x00, 0xFF, 0x2F, 0x00});
    PutChunk(file, "MTrk", conductor);
    uint32_t seed = 2718;
    auto random = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int t = 0; t < tracks; ++t) {
        std::vector<TimedEvent> events;
        const uint8_t channel = uint8_t(t % 16 == 9 ? 0 : t % 16);
        const uint8_t on = uint8_t(0x90 | channel);
        const int base = 36 + (t * 5) % 40;
        auto note = [&](uint32_t at, uint32_t length, int key) {
            const int jitter = int(random(9)) - 4;
            const uint32_t start = uint32_t(std::max<int>(0, int(at) + jitter));
            events.push_back({start, on, uint8_t(key), uint8_t(60 + random(50))});
            events.push_back({start + length - 10, on, uint8_t(key), 0});
        };
        auto chord = [&](uint32_t at, uint32_t length, int key, int notes) {
            for (int k = 0; k < notes; ++k)
                note(at, length, key + (k * 4 + k / 2) % 12 + 12 * (k / 3));
        };
        uint32_t tick = 0;
        for (int s = 0; s < sections; ++s) {
            const uint32_t length = ticksOf(kMeters[s % kMeterCount]);
            const int inSection = std::min(kSectionMeasures, measures - s * kSectionMeasures);
            // Each part a step lighter or heavier than the section, in its own turn.
            const int texture = std::clamp(kDensities[s % kDensityCount] + (t * 7 + s * 3) % 4 - 2, 0, 5);
            for (int m = 0; m < inSection; ++m, tick += length) {
                const int key = base + int(random(12));
                switch (texture) {
                case 0: // resting
                    break;
                case 1: // long notes tied over the bar line
                    if (m + 1 < inSection) note(tick + length / 2, length, key);
                    break;
                case 2: // quarters
                    for (uint32_t at = 0; at < length; at += kDivision)
                        note(tick + at, kDivision, key + int(random(5)));
                    break;
                case 3: // eighths, every other one a chord of three
                    for (uint32_t at = 0, i = 0; at < length; at += kDivision / 2, ++i)
                        chord(tick + at, kDivision / 2, key + int(random(5)), i % 2 ? 1 : 3);
                    break;
                case 4: // triplet eighths, a chord on each beat
                    for (uint32_t at = 0, i = 0; at < length; at += kDivision / 3, ++i)
                        chord(tick + at, kDivision / 3, key + int(random(7)), i % 3 ? 1 : 3);
                    break;
                default: // sixteenths, a chord of four on each beat
                    for (uint32_t at = 0, i = 0; at < length; at += kDivision / 4, ++i)
                        chord(tick + at, kDivision / 4, key + int(random(7)), i % 4 ? 1 : 4);
                    break;
                }
            }
        }
        PutChunk(file, "MTrk", TrackBody(std::move(events)));
    }
    return file;
}

} // namespace generated_midi
