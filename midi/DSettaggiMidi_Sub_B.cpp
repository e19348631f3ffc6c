/*
 * Ties the metronome page's controls to the fields of the parent settings object, which owns all
 * the values. The constructor registers one handler per control to write a change straight into
 * the parent, and the init step fills the controls from the same fields, so these must hold their
 * starting values before the page opens. The seven number fields share one table that gives each
 * its control, its parent field and its limits. OK and Cancel are passed up to the parent.
 */
#include "midi/DSettaggiMidi_Sub_B.h"

#include "midi/DSettaggiMidi.h"

namespace {

using ui::ControlKind;
using MetronomePageInDSettaggiMidiSubB = DSettaggiMidi_Sub_B;

constexpr int kMetronomeChannels = 16;
constexpr int kHighestClickValue = 127;
constexpr int kLowestClickVelocity = 1;
constexpr int kLongestClick = 999;
constexpr int kMostCountInMeasures = 9;

// The captions carry no id because nothing reads or changes them later; the controls with an id
// are the ones the constructor and OnInitDialog address.
ui::DialogTemplate MetronomePageTemplate() {
    using M = MetronomePageInDSettaggiMidiSubB;
    // clang-format off
    ui::DialogTemplate t{.id = M::kTemplate, .child = true, .laidOut = true};
    t.controls = {
        {.id = M::kSwitch, .kind = ControlKind::CheckBox, .text = "Métronome activé", .cell = {0, 0, 1, 4}},
        {.kind = ControlKind::Static, .text = "Port MIDI:", .cell = {1, 0}},
        {.id = M::kPortLabel, .kind = ControlKind::Button, .rect = {0, 0, 110, 14}, .cell = {1, 1, 1, 3}},
        {.kind = ControlKind::Static, .text = "Canal MIDI", .cell = {2, 0}},
        {.id = M::kChannel, .kind = ControlKind::ComboBox, .cell = {2, 1}},
        {.kind = ControlKind::Static, .text = "note", .cell = {3, 1}},
        {.kind = ControlKind::Static, .text = "vel.", .cell = {3, 2}},
        {.kind = ControlKind::Static, .text = "dur.", .cell = {3, 3}},
        {.kind = ControlKind::Static, .text = "Battement:", .cell = {4, 0}},
        {.id = M::kBeatNote, .kind = ControlKind::Edit, .rect = {0, 0, 24, 12}, .style = ui::kDigitsOnly, .cell = {4, 1}},
        {.id = M::kBeatVelocity, .kind = ControlKind::Edit, .rect = {0, 0, 24, 12}, .style = ui::kDigitsOnly, .cell = {4, 2}},
        {.id = M::kBeatLength, .kind = ControlKind::Edit, .rect = {0, 0, 24, 12}, .style = ui::kDigitsOnly, .cell = {4, 3}},
        {.kind = ControlKind::Static, .text = "Mesure:", .cell = {5, 0}},
        {.id = M::kMeasureNote, .kind = ControlKind::Edit, .rect = {0, 0, 24, 12}, .style = ui::kDigitsOnly, .cell = {5, 1}},
        {.id = M::kMeasureVelocity, .kind = ControlKind::Edit, .rect = {0, 0, 24, 12}, .style = ui::kDigitsOnly, .cell = {5, 2}},
        {.id = M::kMeasureLength, .kind = ControlKind::Edit, .rect = {0, 0, 24, 12}, .style = ui::kDigitsOnly, .cell = {5, 3}},
        {.kind = ControlKind::Static, .text = "Nb. de mesures de décompte:", .cell = {6, 0, 1, 3}},
        {.id = M::kCountIn, .kind = ControlKind::Edit, .rect = {0, 0, 24, 12}, .style = ui::kDigitsOnly, .cell = {6, 3}},
    };
    // clang-format on
    return t;
}

} // namespace

DSettaggiMidi_Sub_B::DSettaggiMidi_Sub_B(DSettaggiMidi* parent)
    : ui::Dialog(MetronomePageTemplate()), _parent(parent), _portLabel(this, kPortLabel, false, parent) {
    OnNotify(kSwitch, ui::Notification::Clicked, [this] { _parent->_metronomeOn = IsItemChecked(kSwitch); });
    // The recording page uses the same id for its own channel list. The two do not mix, as each
    // handler is registered on its own page and writes its own parent field. Rows count from 0, so
    // row 0 stores channel 1.
    OnNotify(kChannel, ui::Notification::SelectionChanged,
             [this] { _parent->_metronomeChannel = int16_t(Item(kChannel).CurSel() + 1); });
    // Each row joins an edit field to a parent field through a pointer to member, so that one loop
    // can serve them all. A new number field needs a row here, a control in the template and a
    // SetItemInt in OnInitDialog; without the last it would open without the parent's value.
    const struct {
        int id;
        int32_t DSettaggiMidi::*value;
        int lower;
        int upper;
    } edits[] = {
        {kBeatNote, &DSettaggiMidi::_beatNote, 0, kHighestClickValue},
        {kMeasureNote, &DSettaggiMidi::_measureNote, 0, kHighestClickValue},
        // A velocity of 0 would be no click: velocities keep 1 .. 127 everywhere.
        {kBeatVelocity, &DSettaggiMidi::_beatVelocity, kLowestClickVelocity, kHighestClickValue},
        {kMeasureVelocity, &DSettaggiMidi::_measureVelocity, kLowestClickVelocity, kHighestClickValue},
        {kBeatLength, &DSettaggiMidi::_beatLength, 0, kLongestClick},
        {kMeasureLength, &DSettaggiMidi::_measureLength, 0, kLongestClick},
        {kCountIn, &DSettaggiMidi::_countIn, 0, kMostCountInMeasures},
    };
    // The handler captures its row by value: the table is local to the constructor, while the
    // handler runs long after it has returned, and a reference would dangle.
    for (const auto& edit : edits) {
        // The field and the reading of it get the same limits from the row, so the two cannot
        // drift apart when a range is changed.
        SetNumberField(edit.id, edit.lower, edit.upper);
        OnNotify(edit.id, ui::Notification::Changed,
                 [this, edit] { _parent->*edit.value = BoundItemInt(edit.id, edit.lower, edit.upper); });
    }
}

bool DSettaggiMidi_Sub_B::OnInitDialog() {
    _portLabel.Attach();
    CheckItem(kSwitch, _parent->_metronomeOn);
    ui::DialogControl channels = Item(kChannel);
    for (int channel = 1; channel <= kMetronomeChannels; ++channel)
        channels.AddString(QString::number(channel));
    // Comes after the loop, since the row must exist to be selected; channel 10 is row 9.
    channels.SetCurSel(_parent->_metronomeChannel - 1);
    SetItemInt(kBeatNote, _parent->_beatNote);
    SetItemInt(kMeasureNote, _parent->_measureNote);
    SetItemInt(kBeatVelocity, _parent->_beatVelocity);
    SetItemInt(kMeasureVelocity, _parent->_measureVelocity);
    SetItemInt(kBeatLength, _parent->_beatLength);
    SetItemInt(kMeasureLength, _parent->_measureLength);
    SetItemInt(kCountIn, _parent->_countIn);
    return true;
}

void DSettaggiMidi_Sub_B::OnOK() {
    _parent->OnOK();
}

void DSettaggiMidi_Sub_B::OnCancel() {
    _parent->OnCancel();
}
