#pragma once

#include "midi/MidiDevices.h"
#include "platform/ui/Dialog.h"

#include <vector>

// "Choix de port MIDI" for a port label of the recording settings: the input
// devices (for the MIDI input) or the output devices, the built-in synthesiser
// first (for the metronome). The label's device is chosen when the dialog
// opens; a device no longer present is said so. OK with no device listed
// keeps the device as it was.
class DSetupPort : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 583;
    static constexpr int kList = 1001;
    static constexpr int kMissing = 1002;

    DSetupPort(bool input, int16_t device, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    int16_t GetDevice() const;

private:
    std::vector<MidiDevices::Device> _devices;
    bool _input;
    int16_t _device;
};
