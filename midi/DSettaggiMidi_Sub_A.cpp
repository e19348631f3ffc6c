/*
 * Ties the recording page's controls directly to the fields of the parent settings object. On
 * opening, the parent's values are copied into the controls; from then on each change is written
 * back to the parent at once, so the page holds no values of its own and OK has nothing to
 * collect. OK and Cancel raised on the page are passed up, because the whole settings dialog is
 * what closes.
 */
#include "midi/DSettaggiMidi_Sub_A.h"

#include "midi/DSettaggiMidi.h"

namespace {

using ui::ControlKind;
using RecordingPageInDSettaggiMidiSubA = DSettaggiMidi_Sub_A;

constexpr int kRecordingChannels = 16;
// The position in this table is the stored value less one: "Aucun" is 1, "Noire" 3,
// "Quintuple-croche" 8. Reordering or inserting a name changes what an already stored quantisation
// means.
const char* const kQuantizeNames[] = {
    "Aucun",         "Blanche",          "Noire",           "Croche", "Double-croche",
    "Triple-croche", "Quadruple-croche", "Quintuple-croche"};

ui::DialogTemplate RecordingPageTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = RecordingPageInDSettaggiMidiSubA::kTemplate, .child = true, .laidOut = true};
    t.controls = {
        {.kind = ControlKind::Static, .text = "Port MIDI d'entrée:", .cell = {0, 0}},
        {.id = RecordingPageInDSettaggiMidiSubA::kPortLabel, .kind = ControlKind::Button, .rect = {0, 0, 110, 14}, .cell = {0, 1}},
        {.kind = ControlKind::Static, .text = "Canal MIDI", .cell = {1, 0}},
        {.id = RecordingPageInDSettaggiMidiSubA::kChannel, .kind = ControlKind::ComboBox, .cell = {1, 1}},
        {.kind = ControlKind::Static, .text = "Quantification", .cell = {2, 0}},
        {.id = RecordingPageInDSettaggiMidiSubA::kQuantize, .kind = ControlKind::ComboBox, .cell = {2, 1}},
        {.id = RecordingPageInDSettaggiMidiSubA::kRealTime, .kind = ControlKind::RadioButton, .text = "Enregistrement en temps réel", .style = ui::kGroup, .cell = {3, 0, 1, 2}},
        {.id = RecordingPageInDSettaggiMidiSubA::kStepByStep, .kind = ControlKind::RadioButton, .text = "Enregistrement pas à pas", .cell = {4, 0, 1, 2}},
    };
    // clang-format on
    return t;
}

} // namespace

DSettaggiMidi_Sub_A::DSettaggiMidi_Sub_A(DSettaggiMidi* parent)
    : ui::Dialog(RecordingPageTemplate()), _parent(parent), _portLabel(this, kPortLabel, true, parent) {
    // List rows count from 0 and channels from 1, so row 9 stores channel 10.
    OnNotify(kChannel, ui::Notification::SelectionChanged,
             [this] { _parent->_inputChannel = int16_t(Item(kChannel).CurSel() + 1); });
    OnNotify(kQuantize, ui::Notification::SelectionChanged,
             [this] { _parent->_quantize = int16_t(Item(kQuantize).CurSel() + 1); });
    OnRadioChoice(kRealTime, kStepByStep,
                  [this](int checked) { _parent->_stepRecording = checked == kRealTime ? 0 : 1; });
}

bool DSettaggiMidi_Sub_A::OnInitDialog() {
    _portLabel.Attach();
    // 0 stands for real time; another value shows step by step.
    CheckItem(_parent->_stepRecording == 0 ? kRealTime : kStepByStep, true);
    ui::DialogControl channels = Item(kChannel);
    for (int channel = 1; channel <= kRecordingChannels; ++channel)
        channels.AddString(QString::number(channel));
    // Selected after the rows exist, with the inverse of the handler's shift: channel 16 is row
    // 15.
    channels.SetCurSel(_parent->_inputChannel - 1);
    ui::DialogControl levels = Item(kQuantize);
    for (const char* level : kQuantizeNames)
        levels.AddString(QString::fromUtf8(level));
    levels.SetCurSel(_parent->_quantize - 1);
    return true;
}

void DSettaggiMidi_Sub_A::OnOK() {
    _parent->OnOK();
}

void DSettaggiMidi_Sub_A::OnCancel() {
    _parent->OnCancel();
}
