/*
 * Shows the list of MIDI output devices and the box for all ports, and reports what was chosen.
 * The devices are read once, at construction, and the same vector serves to fill the list and to
 * translate the chosen entry back.
 */
#include "midi/DPort.h"

#include "midi/MidiDeviceList.h"

namespace {

using ui::ControlKind;

ui::DialogTemplate OutputPortTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DPort::kTemplate, .caption = "Choix de port MIDI", .laidOut = true};
    t.controls = {
        {.id = DPort::kList, .kind = ControlKind::ListBox, .rect = {0, 0, 160, 80}, .cell = {0, 0}},
        {.id = DPort::kMissing, .kind = ControlKind::Static, .style = ui::kHidden, .cell = {1, 0}},
        {.id = DPort::kAllPorts, .kind = ControlKind::CheckBox, .text = "Sélectionner tous les ports", .cell = {2, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

DPort::DPort(int16_t device, bool allPorts, QWidget* parent)
    : ui::Dialog(OutputPortTemplate(), parent), _devices(MidiDevices::Outputs()), _device(device),
      _allPorts(allPorts) {
    OnNotify(kAllPorts, ui::Notification::Clicked, [this] {
        // The member holds the state and the box is made to follow it, so GetAllPorts needs no
        // control.
        _allPorts = !_allPorts;
        CheckItem(kAllPorts, _allPorts);
    });
}

bool DPort::OnInitDialog() {
    MidiDeviceList::Fill(*this, kList, kMissing, _devices, _device);
    CheckItem(kAllPorts, _allPorts);
    return true;
}

// Reads the list when called; _device stays the one given at construction. The cast is there
// because Chosen takes a dialog that is not const.
int16_t DPort::GetDevice() const {
    return MidiDeviceList::Chosen(const_cast<DPort&>(*this), kList, _devices, _device);
}
