/*
 * Builds the mixer table from the staves of the document's first system and turns each click or
 * number change into an edit of the staff records. LoadRows makes the rows once and BuildRow ties
 * their controls to StoreNumber, ClickSwitch, ChooseInstrument and ChoosePort. The changes made
 * there pass through Store, which refuses them when the current pool belongs to another document
 * or is inside a recording's step, and otherwise wraps them in one edit step and tells the live
 * output. The rows keep their own play, solo and record flags beside the records, so both must
 * change together, inside the function given to Store.
 */
#include "midi/DMixer.h"

#include "display/WindowZuna.h"
#include "midi/DPort.h"
#include "midi/DProgramChange.h"
#include "midi/InstrumentSets.h"
#include "midi/MidiDevices.h"
#include "midi/Mixer.h"
#include "midi/MixerLiveOutput.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"
#include "platform/gdi/Windows1252.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// With more staves than this the table scrolls instead of growing.
constexpr int kMixerVisibleRows = 10;
constexpr int kMixerRowHeight = 26;
constexpr int kMixerPanLimit = 7;
constexpr int kMixerVolumeMax = 127;
constexpr int kMixerChannelMax = 16;
constexpr int kMixerTransLimit = 24;
// The programs run from 0 to 128, so 0 is a valid value here as well; SetPort skips slots whose
// program is 0 when it serves all rows.
constexpr int kMixerProgramMax = 128;

// One heading for each grid column, in column order. The texts are UTF-8, which is why LoadRows
// converts them with fromUtf8.
const char* const kMixerHeaders[MixerRow::kColumns] = {
    "Volume", "On",    "Solo", "Enr.",  "Pan",    "", "Nom instrument",
    "Voix",   "Canal", "Port", "Trans", "Portée", ""};

// One mixer row's worth of the score: a custom staff gives a record for each of its sub-staves,
// another staff gives one. The name stays empty when the staff belongs to no group.
struct MixerStaff {
    std::vector<DocStaff*> records;
    QString name;
};

// The staves of the document's first system, each with its staff records.
std::vector<MixerStaff> MixerStaves(Document* document) {
    System* system = PageSystemRel::FirstSystem(document);
    Check(system != nullptr, "(System*)syscrd != NULL", "DMixer", __LINE__);
    std::vector<MixerStaff> staves;
    // The order of the system's children becomes the row order, and RowsMatchDocument relies on
    // getting the same order again.
    for (MultiStaff* entry : Children<SystemStaffRel>(system)) {
        MixerStaff staff;
        // A custom staff is played through several sub-staves, so the row must collect all their
        // records; a change in the row then reaches each of them. Sub-staves without a record are
        // left out.
        if (auto* custom = dynamic_cast<StaffCustom*>(entry)) {
            for (StaffBot* sub : Children<StaffCustomStaffBotRel>(custom))
                if (DocStaff* record = DocStaffStaffRel::GetDocStaff(sub)) staff.records.push_back(record);
        } else if (Staff* first = entry->FirstStaff()) {
            if (DocStaff* record = DocStaffStaffRel::GetDocStaff(first)) staff.records.push_back(record);
        }
        // A row needs at least one record: ChooseInstrument takes the last of the list, which must
        // not be empty.
        Check(!staff.records.empty(), "ds", "DMixer", __LINE__);
        if (AllStaff* group = AllMultiStaffRel::GetAllStaff(entry)) {
            const std::string_view name = group->GetName();
            staff.name = gdi::TextFromWindows1252(name.data(), int(name.size()));
        }
        staves.push_back(std::move(staff));
    }
    return staves;
}

} // namespace

DMixer::DMixer(WindowZuna* window, Document* document, QWidget* parent)
    : QDialog(parent, Qt::Tool), _window(window), _document(document) {
    setWindowTitle(QStringLiteral("Table de mixage"));
    // Closing the window must not delete the object, since closeEvent still hands over to
    // Mixer::Close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    LoadRows();
}

DMixer::~DMixer() = default;

// Called once, from the constructor: it installs the dialog's layout and appends to _rows, so a
// second call would double the rows. A changed staff layout needs a new mixer, which
// RowsMatchDocument lets the caller find out.
void DMixer::LoadRows() {
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    auto* pane = new QWidget(scroll);
    auto* grid = new QGridLayout(pane);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int column = 0; column < MixerRow::kColumns; ++column) {
        auto* header = new QLabel(QString::fromUtf8(kMixerHeaders[column]), pane);
        header->setAlignment(Qt::AlignCenter);
        header->setStyleSheet(QStringLiteral("background: rgb(192, 192, 192); padding: 2px;"));
        grid->addWidget(header, 0, column);
    }
    const std::vector<MixerStaff> staves = MixerStaves(_document);
    for (size_t i = 0; i < staves.size(); ++i) {
        _rows.push_back(std::make_unique<MixerRow>(int(i), staves[i].records, staves[i].name));
        BuildRow(*_rows.back(), grid, int(i) + 1);
    }
    // The empty line after the last row takes all the spare height, which keeps a few rows
    // together at the top instead of spreading them.
    grid->setRowStretch(int(staves.size()) + 1, 1);
    scroll->setWidget(pane);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int shownRows = std::min<int>(kMixerVisibleRows, int(staves.size()));
    // One more line than the rows shown, for the headings. With 3 staves this gives 4 * 26 + 8 =
    // 112 pixels, with 10 or more 11 * 26 + 8 = 294.
    scroll->setMinimumHeight((shownRows + 1) * kMixerRowHeight + 8);
    scroll->setMinimumWidth(pane->sizeHint().width() + 24);
    layout->addWidget(scroll);
    _notice = new QLabel(this);
    _notice->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    _notice->setWordWrap(true);
    layout->addWidget(_notice);
    // These two read all the rows, so they come after the last one is built; ShowVanishedPorts
    // also needs _notice to exist.
    ShowAllSwitches();
    ShowVanishedPorts();
}

// The signals are connected after Build, so values that Build puts into the controls do not come
// back as edits. The handlers hold the row's index, not a reference to the row.
void DMixer::BuildRow(MixerRow& row, QGridLayout* grid, int line) {
    row.Build(grid->parentWidget(), grid, line);
    const int index = row.Index();
    auto number = [this, index](MixerRow::Column column) {
        return [this, index, column](int value) { StoreNumber(index, column, value); };
    };
    connect(row._volume, qOverload<int>(&QSpinBox::valueChanged), this, number(MixerRow::Volume));
    connect(row._pan, qOverload<int>(&QSpinBox::valueChanged), this, number(MixerRow::Pan));
    connect(row._channel, qOverload<int>(&QSpinBox::valueChanged), this, number(MixerRow::Channel));
    connect(row._trans, qOverload<int>(&QSpinBox::valueChanged), this, number(MixerRow::Trans));
    connect(row._voice, qOverload<int>(&QSpinBox::valueChanged), this,
            [this, index](int slot) { Row(index)->SetShownSlot(slot); });
    auto flag = [this, index](MixerRow::Column column) {
        return [this, index, column](bool checked) { ClickSwitch(index, column, checked); };
    };
    // The switches use clicked, which Qt sends for a user's click but not for setChecked; showing
    // a state from code therefore does not run ClickSwitch again.
    connect(row._on, &QCheckBox::clicked, this, flag(MixerRow::On));
    connect(row._soloBox, &QCheckBox::clicked, this, flag(MixerRow::Solo));
    connect(row._recordBox, &QCheckBox::clicked, this, flag(MixerRow::Record));
    connect(row._program, &QPushButton::clicked, this, [this, index] { ChooseInstrument(index); });
    connect(row._instrument, &QPushButton::clicked, this, [this, index] { ChooseInstrument(index); });
    connect(row._port, &QPushButton::clicked, this, [this, index] {
        // Control held during the click opens the port dialog with its box for all ports already
        // ticked.
        ChoosePort(index, QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    });
}

// Compares the record pointers row by row, in order. A staff added, removed or moved makes the
// rows stale; a changed staff name alone does not.
bool DMixer::RowsMatchDocument() const {
    const std::vector<MixerStaff> staves = MixerStaves(_document);
    if (staves.size() != _rows.size()) return false;
    for (size_t i = 0; i < staves.size(); ++i)
        if (staves[i].records != _rows[i]->Records()) return false;
    return true;
}

void DMixer::RefreshRows() {
    for (auto& row : _rows)
        row->Refresh();
    ShowAllSwitches();
    ShowVanishedPorts();
}

// Runs the change at once, before returning, so the callers' functions may capture locals by
// reference. When the change is refused it is not run at all, and the callers get no sign of it;
// that is why row flags may only be altered inside the function.
template <class Change> void DMixer::Store(Change change) {
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* pool = manager->CurrentPoolOrNull();
    // The mixer follows the current score window; a change never lands in another document.
    if (!pool || pool->RootDocument() != _document) return;
    // Inside a recording's step no change is stored: it would open a step of
    // its own there; the row shows the stored values again.
    if (pool->InExclusiveStep()) {
        RefreshRows();
        return;
    }
    {
        // The block ends this object's life after EndEdit but before the StaffChanged calls below.
        MixerLiveOutput::LiveChange live;
        manager->BeginEdit();
        change();
        manager->EndEdit();
    }
    // A playback hears the change: every record of every row, since one
    // switch may change several rows and a row may hold several staves.
    for (auto& row : _rows)
        for (DocStaff* record : row->Records())
            MixerLiveOutput::StaffChanged(record);
    // The mixer may have been made without a window.
    if (_window) _window->EditHook();
}

// Writes the value to the shown voice slot of every record in the row, bounded once more whatever
// the control allows: a volume of 130 is stored as 127, a pan of -9 as -7, a channel of 0 as 1.
void DMixer::StoreNumber(int index, MixerRow::Column column, int value) {
    MixerRow* row = Row(index);
    const int slot = row->ShownSlot();
    Store([&] {
        for (DocStaff* record : row->Records()) {
            switch (column) {
            case MixerRow::Volume:
                record->SetVolume(int16_t(std::clamp(value, 0, kMixerVolumeMax)), slot);
                break;
            case MixerRow::Pan:
                record->SetPan(int16_t(std::clamp(value, -kMixerPanLimit, kMixerPanLimit)), slot);
                break;
            case MixerRow::Channel:
                record->SetChannel(int16_t(std::clamp(value, 1, kMixerChannelMax)), slot);
                break;
            case MixerRow::Trans:
                record->SetTransposition(int16_t(std::clamp(value, -kMixerTransLimit, kMixerTransLimit)),
                                         slot);
                break;
            default:
                break;
            }
        }
    });
}

// Looks at the rows' own flags, not at the records, so a caller must update the flag of the
// clicked row before asking.
bool DMixer::AnySolo() const {
    return std::any_of(_rows.begin(), _rows.end(), [](const auto& row) { return row->_solo; });
}

void DMixer::EndSoloMode() {
    _document->SetSoloFlag(0);
}

// Each click is one edit step, even where it touches several rows, so a single undo takes back all
// its effects.
void DMixer::ClickSwitch(int index, MixerRow::Column column, bool checked) {
    MixerRow* row = Row(index);
    Store([&] {
        switch (column) {
        case MixerRow::On:
            row->_playOn = checked;
            for (DocStaff* record : row->Records())
                record->SetPlayOn(checked ? 1 : 0); // off also ends the staff's solo
            if (!checked && row->_solo) {
                row->_solo = false;
                // The row's flag is cleared first, so AnySolo speaks of the other rows. With rows
                // 0 and 2 soloed, switching off row 0 keeps solo mode; switching off row 2 after
                // that ends it.
                if (!AnySolo()) EndSoloMode();
            }
            break;
        case MixerRow::Solo:
            row->_solo = checked;
            if (checked) {
                row->_playOn = true;
                _document->SetSoloFlag(1);
            }
            for (DocStaff* record : row->Records())
                record->SetSolo(checked ? 1 : 0);
            if (!checked && !AnySolo()) EndSoloMode();
            break;
        case MixerRow::Record:
            // Disarms the row armed before, flag and records alike, so that at most one row stays
            // armed. Clearing a switch skips this, as no other row is affected.
            if (checked)
                for (auto& other : _rows)
                    if (other.get() != row && other->_record) {
                        other->_record = false;
                        for (DocStaff* record : other->Records())
                            record->SetRecordOn(0);
                    }
            row->_record = checked;
            for (DocStaff* record : row->Records())
                record->SetRecordOn(checked ? 1 : 0);
            // An armed staff that is off would not echo what is played: switch it on.
            if (checked && !row->_playOn) {
                row->_playOn = true;
                for (DocStaff* record : row->Records())
                    record->SetPlayOn(1);
            }
            break;
        default:
            break;
        }
    });
    // Every row is shown again, because a solo or record click can change the look of rows other
    // than the clicked one. If Store refused the click, the flags are still those from before it.
    ShowAllSwitches();
}

void DMixer::ShowAllSwitches() {
    // Both conditions are needed: a solo flag set in the document while no row here is soloed does
    // not put the switches into solo mode.
    const bool soloMode = _document->GetSoloFlag() != 0 && AnySolo();
    for (auto& row : _rows)
        row->ShowSwitches(soloMode);
}

// Lists the voice slots whose stored port has no output device now. It only tells the user and
// leaves the stored ports alone. Staves are counted from 1 in the text: row 0, slot 3 with port 5
// reads "portée 1, voix 3 (port 5)". With nothing to report the line is hidden.
void DMixer::ShowVanishedPorts() {
    QStringList vanished;
    for (auto& row : _rows)
        for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot) {
            // The first record speaks for the whole row.
            const int16_t port = row->First()->GetPort(slot);
            if (port != MidiDevices::kSynth && !MidiDevices::OutputName(port))
                vanished << QStringLiteral("portée %1, voix %2 (port %3)")
                                .arg(row->Index() + 1)
                                .arg(slot)
                                .arg(port);
        }
    _notice->setText(vanished.isEmpty() ? QString()
                                        : QStringLiteral("Ports MIDI absents, remplacés par le synthétiseur "
                                                         "intégré : ") +
                                              vanished.join(QStringLiteral(", ")));
    _notice->setVisible(!vanished.isEmpty());
}

// Gives the shown slot its set, program and name in one step. The name comes from _timbreName, so
// SetTimbreName must be called before. A program out of range goes to the nearest bound (130
// becomes 128), but an unknown set becomes General MIDI, since the nearest set would be an
// unrelated one.
void DMixer::SetInstrument(int program, int set, int index) {
    MixerRow* row = Row(index);
    const int slot = row->ShownSlot();
    const int boundedProgram = std::clamp(program, 0, kMixerProgramMax);
    const int boundedSet = set >= kFirstInstrumentSet && set <= kLastInstrumentSet ? set : kGeneralMidiSet;
    Store([&] {
        for (DocStaff* record : row->Records()) {
            record->SetInstrumentSet(int16_t(boundedSet), slot);
            record->SetProgram(int16_t(boundedProgram), slot);
            record->SetTimbreName(_timbreName.c_str(), slot);
        }
    });
    row->Refresh();
}

void DMixer::SetPort(int index, int device, bool allPorts) {
    Store([&] {
        for (auto& row : _rows) {
            if (!allPorts && row->Index() != index) continue;
            for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot) {
                // For all ports the row's index and shown slot play no part: each slot that has a
                // program in the row's first record takes the device, and empty slots keep theirs.
                const bool takes = allPorts ? row->First()->GetProgram(slot) != 0 : slot == row->ShownSlot();
                if (!takes) continue;
                for (DocStaff* record : row->Records())
                    record->SetPort(int16_t(device), slot);
            }
        }
    });
    // Other rows may have changed too, and the line about vanished ports has to be worked out
    // again.
    RefreshRows();
}

void DMixer::ChooseInstrument(int index) {
    MixerRow* row = Row(index);
    DocStaff* record = row->Records().back(); // the last record read wins
    DProgramChange dialog(record->GetInstrumentSet(row->ShownSlot()), record->GetProgram(row->ShownSlot()));
    if (dialog.DoModal() != ui::kIdOk) return;
    // Reached only after OK, so a cancelled dialog leaves the previous name in place. The name
    // goes first because SetInstrument writes it into the records.
    SetTimbreName(dialog.GetName());
    SetInstrument(dialog.GetProgram(), dialog.GetInstrumentSet(), index);
}

// The allPorts given here only sets how the box starts; what counts is its state when the dialog
// is confirmed.
void DMixer::ChoosePort(int index, bool allPorts) {
    MixerRow* row = Row(index);
    DPort dialog(row->First()->GetPort(row->ShownSlot()), allPorts);
    if (dialog.DoModal() != ui::kIdOk) return;
    SetPort(index, dialog.GetDevice(), dialog.GetAllPorts());
}

void DMixer::closeEvent(QCloseEvent* event) {
    event->accept();
    Mixer::Close();
}
