#pragma once

#include <cstdint>

class DSettaggiMidi;
namespace ui {
class Dialog;
}

// The port label of a recording settings page: it names the MIDI input device
// (page "Enregistrement") or the metronome's output device (page
// "Metrónome"); a click opens "Choix de port MIDI", whose OK stores the chosen
// device into the settings being edited and shows its name.
class SettaggiMidiCStatic {
public:
    SettaggiMidiCStatic(ui::Dialog* page, int id, bool input, DSettaggiMidi* settings);

    // Makes the label react to clicks and shows the current device.
    void Attach();
    void OnLButtonUp();
    void SetPort(int16_t device);

private:
    ui::Dialog* _page;
    int _id;
    bool _input;
    DSettaggiMidi* _settings;
};
