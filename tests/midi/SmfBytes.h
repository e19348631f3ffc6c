#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Small Standard MIDI Files assembled byte by byte for the import tests.
namespace smf {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

inline Bytes Be32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A variable-length quantity.
inline Bytes Vlq(uint32_t v) {
    Bytes out{uint8_t(v & 0x7F)};
    while (v >>= 7)
        out.insert(out.begin(), uint8_t(0x80 | (v & 0x7F)));
    return out;
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    Append(out, {uint8_t(format >> 8), uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks),
                 uint8_t(division >> 8), uint8_t(division)});
    return out;
}

// A track chunk around the events, with an end-of-track event unless told not to.
inline Bytes Track(const Bytes& events, bool endOfTrack = true) {
    Bytes body = events;
    if (endOfTrack) Append(body, {0x00, 0xFF, 0x2F, 0x00});
    Bytes out{'M', 'T', 'r', 'k'};
    Append(out, Be32(uint32_t(body.size())));
    Append(out, body);
    return out;
}

// One timed event: the delta as a quantity, then the bytes.
inline Bytes At(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    Bytes out = Vlq(delta);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

inline Bytes Meter(uint32_t delta, uint8_t nn, uint8_t dd) {
    return At(delta, {0xFF, 0x58, 0x04, nn, dd, 0x18, 0x08});
}

inline Bytes Tempo(uint32_t delta, uint32_t microseconds) {
    return At(delta, {0xFF, 0x51, 0x03, uint8_t(microseconds >> 16), uint8_t(microseconds >> 8),
                      uint8_t(microseconds)});
}

// A note on channel 0 (or the given one): on at `delta`, off `length` later.
inline Bytes Note(uint32_t delta, uint8_t key, uint32_t length, uint8_t channel = 0) {
    Bytes out = At(delta, {uint8_t(0x90 | channel), key, 100});
    Append(out, At(length, {uint8_t(0x80 | channel), key, 0}));
    return out;
}

// Notes by their absolute times, as a performance gives them: each note's
// on and off go in tick order (events of one tick in the order given, a
// note-on before the note-offs that the list puts after it), each note
// struck at its velocity.
struct TimedNote {
    uint32_t start;
    uint8_t key;
    uint32_t length;
    uint8_t channel = 0;
    uint8_t velocity = 80;
};

inline Bytes Performed(const std::vector<TimedNote>& notes, bool offsFirst = false) {
    struct Event {
        uint32_t tick;
        bool on;
        const TimedNote* note;
    };
    std::vector<Event> events;
    for (const TimedNote& n : notes) {
        events.push_back({n.start, true, &n});
        events.push_back({n.start + n.length, false, &n});
    }
    std::stable_sort(events.begin(), events.end(), [offsFirst](const Event& a, const Event& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return offsFirst && !a.on && b.on;
    });
    Bytes out;
    uint32_t last = 0;
    for (const Event& e : events) {
        Append(out, At(e.tick - last, {uint8_t((e.on ? 0x90 : 0x80) | e.note->channel), e.note->key,
                                       uint8_t(e.on ? e.note->velocity : 0)}));
        last = e.tick;
    }
    return out;
}

// A format-1 file of a conductor track and the note tracks.
inline Bytes File(const Bytes& conductor, std::initializer_list<Bytes> noteTracks, uint16_t division = 480) {
    Bytes out = Header(1, uint16_t(1 + noteTracks.size()), division);
    Append(out, Track(conductor));
    for (const Bytes& t : noteTracks)
        Append(out, Track(t));
    return out;
}

} // namespace smf
