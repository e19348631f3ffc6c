#pragma once

#include "midi/MidiDevices.h"
#include "platform/ui/Dialog.h"

#include <vector>

// "Choix de port MIDI" for a mixer cell: the output devices (the built-in
// synthesiser first, then the sequencer's ports), the cell's device chosen
// when the dialog opens, and "Sélectionner tous les ports", which gives the
// device to every programmed voice of every staff. A device that is no longer
// present is said so, and the synthesiser, which stands in for it, is chosen.
class DPort : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 574;
    static constexpr int kList = 1001;
    static constexpr int kAllPorts = 1028;
    static constexpr int kMissing = 1002;

    DPort(int16_t device, bool allPorts, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    bool GetAllPorts() const { return _allPorts; }
    // The chosen entry's device.
    int16_t GetDevice() const;

private:
    std::vector<MidiDevices::Device> _devices;
    int16_t _device;
    bool _allPorts;
};
