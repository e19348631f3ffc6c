#pragma once

#include <cstdint>
#include <vector>

// A raw MIDI channel event with its time in ticks.
struct MidiEvent {
    int32_t delta = 0; // ticks since the previous event, as the producer gives it
    int32_t time = 0;  // absolute time in ticks
    uint8_t status = 0;
    uint8_t data1 = 0; // key
    uint8_t data2 = 0; // velocity

    bool IsNoteOn() const { return (status & 0xF0) == 0x90 && data2 != 0; }
    bool IsNoteOff() const { return (status & 0xF0) == 0x80 || ((status & 0xF0) == 0x90 && data2 == 0); }
};

// The note events of one track in time order, as the import keeps them for
// quantisation. `Count` is the number of events appended since construction.
class EventList {
public:
    void Append(uint8_t status, uint8_t data1, uint8_t data2, int32_t delta, int32_t time) {
        _events.push_back(MidiEvent{delta, time, status, data1, data2});
        ++_count;
    }
    void Clear() { _events.clear(); }
    std::vector<MidiEvent>& Events() { return _events; }
    const std::vector<MidiEvent>& Events() const { return _events; }
    int32_t Count() const { return _count; }

private:
    std::vector<MidiEvent> _events;
    int32_t _count = 0;
};
