#pragma once

#include "midi/KeyMessages.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A raw MIDI channel event with its time in ticks.
struct MidiEvent {
    int32_t delta = 0; // ticks since the previous event, as the producer gives it
    int32_t time = 0;  // absolute time in ticks
    uint8_t status = 0;
    uint8_t data1 = 0; // key
    uint8_t data2 = 0; // velocity

    bool IsNoteOn() const { return KeyMessages::IsKeyStrike(status, data2); }
    bool IsNoteOff() const { return KeyMessages::IsKeyMessage(status) && !IsNoteOn(); }
};

// The note events of one track in time order, as the import keeps them for
// quantisation, or the notes a recording received. `Count` is the number of
// events added since construction. One thread only: the recorder appends on
// the main thread, never on the clock's.
class EventList {
public:
    void Append(uint8_t status, uint8_t data1, uint8_t data2, int32_t delta, int32_t time) {
        _events.push_back(MidiEvent{delta, time, status, data1, data2});
        ++_count;
    }
    // A new first event (a key held since before a recording started).
    void Prepend(uint8_t status, uint8_t data1, uint8_t data2, int32_t delta, int32_t time) {
        _events.insert(_events.begin(), MidiEvent{delta, time, status, data1, data2});
        ++_count;
    }
    // Exchanges event i with the one after it, keeping the times and deltas in
    // their places: the list stays in time order and the event moved later
    // takes the later time.
    void SwapAdjacent(std::size_t i) {
        if (i + 1 >= _events.size()) return;
        MidiEvent& a = _events[i];
        MidiEvent& b = _events[i + 1];
        std::swap(a.status, b.status);
        std::swap(a.data1, b.data1);
        std::swap(a.data2, b.data2);
    }
    // Reads a slightly overlapping legato as one note after another: a
    // note-on followed within trunc(30 x factor) ticks by the note-off of
    // another key is carried behind it, repeatedly. A tolerance of 0 changes nothing.
    void PutNoteOffsFirst(double factor) {
        const auto tolerance = int32_t(30.0 * factor);
        std::size_t i = 0;
        while (i + 1 < _events.size()) {
            const MidiEvent& a = _events[i];
            const MidiEvent& b = _events[i + 1];
            // Out of order times (never produced) are left as they are.
            if (b.time >= a.time && b.time - a.time < tolerance && a.IsNoteOn() && b.IsNoteOff() &&
                a.data1 != b.data1)
                SwapAdjacent(i); // the note-on, one place later, meets its new neighbour
            else
                ++i;
        }
    }
    void Clear() { _events.clear(); }
    std::vector<MidiEvent>& Events() { return _events; }
    const std::vector<MidiEvent>& Events() const { return _events; }
    int32_t Count() const { return _count; }

private:
    std::vector<MidiEvent> _events;
    int32_t _count = 0;
};
