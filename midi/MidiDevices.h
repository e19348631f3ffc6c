#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The MIDI devices that the port dialogs offer and the mixer and the recording
// settings name. Output devices: the built-in synthesiser (device -1) first,
// then the ALSA sequencer's writable ports (devices 0 .. n-1, as the output
// port numbers them). Input devices: the sequencer's readable ports (0 .. n-1);
// there is no input -1. Each entry keeps its device number, so equal names
// never shift the numbers. -10 means that no device has been chosen.
class MidiDevices {
public:
    static constexpr int16_t kSynth = -1;
    static constexpr int16_t kNone = -10;

    struct Device {
        int16_t number;
        std::string name;
    };

    static std::vector<Device> Outputs();
    static std::vector<Device> Inputs();
    // The device's name; none when no device of that number is present.
    static std::optional<std::string> OutputName(int16_t number);
    static std::optional<std::string> InputName(int16_t number);

    // What a cell or a label shows for a name: a name longer than 18
    // characters as its first 15 and "...".
    static QString Shortened(const std::string& name);
    // The label of a chosen device: "? ? ?" for none chosen, the shortened
    // name of a present device, else the device that stands in for it (the
    // synthesiser for an output, nothing for an input) marked as missing.
    static QString OutputLabel(int16_t number);
    static QString InputLabel(int16_t number);
    // The name of the built-in synthesiser in the lists.
    static const char* SynthName();

    // Tests: fixed lists of sequencer port names instead of the machine's
    // (the synthesiser still comes first among the outputs); Reset goes back.
    static void SetSequencerNames(std::vector<std::string> outputs, std::vector<std::string> inputs);
    static void ResetSequencerNames();
};
