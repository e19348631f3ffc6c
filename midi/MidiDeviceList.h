#pragma once

#include "midi/MidiDevices.h"

#include <vector>

namespace ui {
class Dialog;
}

// The device list of the port dialogs: the devices' names in order, the
// current device chosen; when it is not listed, a line says that it is
// missing and the first device (for outputs the synthesiser that stands in
// for it) is chosen.
class MidiDeviceList {
public:
    static void Fill(ui::Dialog& dialog, int list, int missingLine,
                     const std::vector<MidiDevices::Device>& devices, int16_t current);
    // The chosen entry's device; the current device when nothing is chosen.
    static int16_t Chosen(ui::Dialog& dialog, int list, const std::vector<MidiDevices::Device>& devices,
                          int16_t current);
};
