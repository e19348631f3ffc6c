/*
 * Builds the controls of one mixer row and fills them from its first staff record. Build ends with
 * Refresh, which copies the record into the switch flags and the numeric and text cells;
 * SetShownSlot picks another voice slot and refreshes again. The check boxes are filled only by
 * ShowSwitches, which works from the flags, so it has to follow a Refresh for new switch states to
 * appear.
 */
#include "midi/MixerRow.h"

#include "midi/MidiDevices.h"
#include "midi/MixerNumberCell.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/gdi/Windows1252.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// A MIDI data byte: a note sounds at its velocity × the volume / 127, which
// must itself stay a data byte, and the port refuses a volume above it.
constexpr int kRowVolumeMax = 127;
constexpr int kRowPanLimit = 7;
constexpr int kRowChannelMax = 16;
constexpr int kRowTransLimit = 24;

QPushButton* TextCell(QWidget* parent) {
    auto* cell = new QPushButton(parent);
    // Never the dialog's default button: Return in a numeric cell commits
    // the cell and nothing else (it would open the instrument dialog).
    cell->setAutoDefault(false);
    cell->setDefault(false);
    cell->setFlat(true);
    cell->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #787878; "
                                       "padding: 1px 4px; }"));
    return cell;
}

// Signals are blocked while the cell is filled, so a value read from the record does not pass for
// an edit by the user. The spin box bounds what it shows to its range: a channel of 0 would read
// 1.
void ShowValue(QSpinBox* spin, int value) {
    if (spin->value() == value) return;
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
}

void ShowCheck(QCheckBox* box, bool on) {
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

} // namespace

// The list of records must not be empty, since First takes its front. The row opens on the staff's
// active voice, or on slot 1 when that lies outside 1 to kSlotCount.
MixerRow::MixerRow(int index, std::vector<DocStaff*> records, const QString& staffName)
    : _index(index), _records(std::move(records)), _staffName(staffName) {
    const int active = First()->GetActiveVoice();
    _shownSlot = active >= 1 && active <= DocStaff::kSlotCount ? active : 1;
}

void MixerRow::Build(QWidget* parent, QGridLayout* grid, int line) {
    _volume = new MixerNumberCell(parent, 0, kRowVolumeMax);
    _on = new QCheckBox(parent);
    _soloBox = new QCheckBox(parent);
    _recordBox = new QCheckBox(parent);
    _pan = new MixerNumberCell(parent, -kRowPanLimit, kRowPanLimit);
    _program = TextCell(parent);
    _instrument = TextCell(parent);
    _instrument->setMinimumWidth(110);
    _voice = new MixerNumberCell(parent, 1, DocStaff::kSlotCount);
    _channel = new MixerNumberCell(parent, 1, kRowChannelMax);
    _port = TextCell(parent);
    _port->setMinimumWidth(140);
    _port->setToolTip(QStringLiteral("Ctrl + clic : tous les ports"));
    _trans = new MixerNumberCell(parent, -kRowTransLimit, kRowTransLimit);
    _staff = new QLabel(_staffName, parent);
    _number = new QLabel(QString::number(_index + 1), parent);
    _number->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    // The order must follow the Column enum: the position here is the grid column, and the test
    // from On to Record below picks the check boxes to centre.
    QWidget* cells[kColumns] = {_volume, _on,      _soloBox, _recordBox, _pan,   _program, _instrument,
                                _voice,  _channel, _port,    _trans,     _staff, _number};
    for (int column = 0; column < kColumns; ++column)
        grid->addWidget(cells[column], line, column,
                        column >= On && column <= Record ? Qt::AlignCenter : Qt::Alignment());
    Refresh();
}

void MixerRow::SetShownSlot(int slot) {
    _shownSlot = std::clamp(slot, 1, int(DocStaff::kSlotCount));
    Refresh();
}

void MixerRow::Refresh() {
    DocStaff* record = First();
    _playOn = record->GetPlayOn() != 0;
    _solo = record->GetSolo() != 0;
    _record = record->GetRecordOn() != 0;
    // Before Build there are no cells to fill, but the flags above are already up to date.
    if (!_volume) return;
    const int slot = _shownSlot;
    ShowValue(_volume, record->GetVolume(slot));
    ShowValue(_pan, record->GetPan(slot));
    ShowValue(_voice, slot);
    ShowValue(_channel, record->GetChannel(slot));
    ShowValue(_trans, record->GetTransposition(slot));
    _program->setText(QString::number(record->GetProgram(slot)));
    _instrument->setText(gdi::TextFromWindows1252(record->GetTimbreName(slot)));
    _port->setText(MidiDevices::OutputLabel(record->GetPort(slot)));
    // The tooltip is set on every pass, so the warning goes away once the slot has a port with an
    // output name.
    const bool vanished = !MidiDevices::OutputName(record->GetPort(slot));
    _port->setToolTip(vanished ? QStringLiteral("Ce port n'existe plus : le synthétiseur intégré le remplace")
                               : QStringLiteral("Ctrl + clic : tous les ports"));
}

// In solo mode the play box shows the solo flag instead of the play flag: a row with play on and
// solo off appears unchecked and disabled. Its play flag is kept and shows again at a call without
// solo mode.
void MixerRow::ShowSwitches(bool soloMode) {
    if (!_on) return;
    ShowCheck(_on, soloMode ? _solo : _playOn);
    ShowCheck(_soloBox, _solo);
    ShowCheck(_recordBox, _record);
    _on->setEnabled(!soloMode || _solo);
}
