#pragma once

#include <cstdint>

// Where performance events sound: one note message at a time, already checked
// against the bounds of MIDI (channel 1 to 16, key and velocity 0 to 127). A
// velocity of 0 ends the note. The playback layer implements it over the MIDI
// output devices; the player calls it from its timer thread, so an
// implementation neither blocks for long nor stops the program.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    // A note-on message (status 0x90 + channel - 1, key, velocity) on the
    // output device `device` (-1 the default device).
    virtual void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) = 0;
    // The channel's volume (control change 7), 0 to 127. A port that carries
    // notes only (a file track, a recorder of notes) ignores it.
    virtual void SetVolume(int16_t device, uint8_t channel, int16_t volume) {
        (void)device, (void)channel, (void)volume;
    }
    // The channel's program, 1 to 128 (sent as 0 to 127). A port that carries
    // notes only ignores it.
    virtual void SetProgram(int16_t device, uint8_t channel, uint8_t program) {
        (void)device, (void)channel, (void)program;
    }
    // The channel's pan (control change 10), 0 (left) to 127 (right), 64 the
    // centre. A port that carries notes only ignores it.
    virtual void SetPan(int16_t device, uint8_t channel, int16_t pan) {
        (void)device, (void)channel, (void)pan;
    }
    // Silences every device the port reaches: no note may hang afterwards.
    virtual void Reset() {}
    // Readies the channel's note path (the first note of a synthesiser costs
    // more than the next ones) without a sound being heard. A port that
    // carries notes only ignores it.
    virtual void WarmUp(int16_t device, uint8_t channel) { (void)device, (void)channel; }
};
