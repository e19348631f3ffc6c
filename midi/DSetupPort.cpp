/*
 * Offers the MIDI devices of one direction and reports the one chosen. The device list is taken
 * once, at construction, and both filling the list box and reading the choice use that same copy,
 * so a row stands for the same device throughout.
 */
#include "midi/DSetupPort.h"

#include "midi/MidiDeviceList.h"

namespace {

using ui::ControlKind;

ui::DialogTemplate SetupPortTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DSetupPort::kTemplate, .caption = "Choix de port MIDI", .laidOut = true};
    t.controls = {
        {.id = DSetupPort::kList, .kind = ControlKind::ListBox, .rect = {0, 0, 160, 80}, .cell = {0, 0}},
        {.id = DSetupPort::kMissing, .kind = ControlKind::Static, .style = ui::kHidden, .cell = {1, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

DSetupPort::DSetupPort(bool input, int16_t device, QWidget* parent)
    : ui::Dialog(SetupPortTemplate(), parent),
      _devices(input ? MidiDevices::Inputs() : MidiDevices::Outputs()), _input(input), _device(device) {}

bool DSetupPort::OnInitDialog() {
    MidiDeviceList::Fill(*this, kList, kMissing, _devices, _device);
    return true;
}

// The cast is there because this method is const while MidiDeviceList::Chosen is given a non-const
// dialog.
int16_t DSetupPort::GetDevice() const {
    return MidiDeviceList::Chosen(const_cast<DSetupPort&>(*this), kList, _devices, _device);
}
