/*
 * One input flag, fixed at construction, decides in each method which settings field is used and
 * whether the label text comes from the input or output device names.
 */
#include "midi/SettaggiMidiCStatic.h"

#include "midi/DSettaggiMidi.h"
#include "midi/DSetupPort.h"
#include "midi/MidiDevices.h"
#include "platform/ui/Dialog.h"

SettaggiMidiCStatic::SettaggiMidiCStatic(ui::Dialog* page, int id, bool input, DSettaggiMidi* settings)
    : _page(page), _id(id), _input(input), _settings(settings) {}

void SettaggiMidiCStatic::Attach() {
    // The handler captures this object, so it must outlive any click the page can still report.
    _page->OnNotify(_id, ui::Notification::Clicked, [this] { OnLButtonUp(); });
    const int16_t device = _input ? _settings->_inputDevice : _settings->_metronomePort;
    _page->SetItemText(_id, _input ? MidiDevices::InputLabel(device) : MidiDevices::OutputLabel(device));
}

void SettaggiMidiCStatic::OnLButtonUp() {
    DSetupPort dialog(_input, _input ? _settings->_inputDevice : _settings->_metronomePort, _page);
    // Any result but OK leaves both the field and the label unchanged.
    if (dialog.DoModal() == ui::kIdOk) SetPort(dialog.GetDevice());
}

void SettaggiMidiCStatic::SetPort(int16_t device) {
    if (_input)
        _settings->_inputDevice = device;
    else
        _settings->_metronomePort = device;
    _page->SetItemText(_id, _input ? MidiDevices::InputLabel(device) : MidiDevices::OutputLabel(device));
}
