/*
 * Lets the user pick one of 128 programs from a grid of cells, switch between instrument sets and
 * rename entries of the personal lists. The constructor loads all the name lists and builds the
 * cells, and OnInitDialog then fills the controls. CurrentPatchNames, shared with the instrument
 * set code, points to the names of the shown set, so ShowSetNames must run after each change of
 * _set and before a name is read. Renames go into EditedPersonalNames and are stored by OnOK
 * alone.
 */
#include "midi/DProgramChange.h"

#include "midi/InstrumentSets.h"
#include "platform/gdi/Windows1252.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cstring>

namespace {

using ui::ControlKind;
using PInDProgramChange = DProgramChange;

constexpr int kPersonalLists = 3;
// The set list counts from 0 and the sets from 1, so a set's list index is one less than its
// number.
constexpr int kFirstPersonalIndex = kFirstPersonalSet - 1;
// Leaves one byte of each entry for the closing NUL.
constexpr int kLongestPersonalName = kPatchNameSize - 1;
const char* const kNoProgramName = "-";
const char* const kOpeningSetLabel = "General MIDI";

ui::DialogTemplate InstrumentTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = PInDProgramChange::kTemplate, .caption = "Choix d'instruments", .laidOut = true};
    t.controls = {
        {.id = PInDProgramChange::kSetLabel, .kind = ControlKind::Static, .rect = {0, 0, 70, 10}, .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "N.", .cell = {0, 1}},
        {.id = PInDProgramChange::kProgramNumber, .kind = ControlKind::Static, .rect = {0, 0, 15, 10}, .cell = {0, 2}},
        {.kind = ControlKind::Static, .text = "Nom:", .cell = {0, 3}},
        {.id = PInDProgramChange::kName, .kind = ControlKind::Edit, .rect = {0, 0, 80, 12}, .cell = {0, 4}},
        {.kind = ControlKind::Static, .text = "Périphérique:", .cell = {0, 5}},
        {.id = PInDProgramChange::kSetList, .kind = ControlKind::ComboBox, .rect = {0, 0, 94, 12}, .cell = {0, 6}},
        {.id = PInDProgramChange::kGrid, .kind = ControlKind::Static, .cell = {1, 0, 1, 7}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

QString ShownName(const char* name) {
    return gdi::TextFromWindows1252(name ? name : "");
}

} // namespace

DProgramChange::DProgramChange(int set, int program, QWidget* parent)
    : ui::Dialog(InstrumentTemplate(), parent),
      _set(set >= kFirstInstrumentSet && set <= kLastInstrumentSet ? set : kGeneralMidiSet),
      _program(program >= 0 && program <= kCells ? program : 0) {
    // All lists are made ready here, because the handlers below only switch between them.
    for (int list = 1; list <= kPersonalLists; ++list)
        LoadPersonalNames(list);
    InitGeneralMidiNames();
    for (int module = kGeneralMidiSet + 1; module <= kLastModuleSet; ++module)
        InitPatchNames(module);
    QWidget* host = Item(kGrid).Widget();
    auto* grid = new QGridLayout(host);
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < kCells; ++index) {
        _cells[size_t(index)] = new ProgramCStatic(this, index, host);
        // Fills the grid column by column: index 37, which is program 38, goes to row 37 % 16 = 5
        // and column 37 / 16 = 2.
        grid->addWidget(_cells[size_t(index)], index % kGridRows, index / kGridRows);
    }
    host->setMinimumSize(grid->sizeHint());
    // Program 0 means none and has no cell; program n is cell n - 1.
    if (_program >= 1) _cells[size_t(_program - 1)]->SetSelected(true);
    if (auto* box = qobject_cast<QLineEdit*>(Item(kName).Widget())) box->setMaxLength(kLongestPersonalName);
    for (int id : {kSetLabel, kProgramNumber})
        if (auto* frame = qobject_cast<QFrame*>(Item(id).Widget()))
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    OnNotify(kSetList, ui::Notification::SelectionChanged, [this] { OnSelChangeDevice(); });
    OnNotify(kName, ui::Notification::Changed, [this] { OnChangeName(); });
}

DProgramChange::~DProgramChange() {
    // The shown names may point into the personal copies of this dialog.
    ForgetShownPersonalNames();
}

// Goes by the list's current choice, and gives false when nothing is chosen, since the index is
// then below the personal range.
bool DProgramChange::PersonalListShown() {
    const int index = Item(kSetList).CurSel();
    return index >= kFirstPersonalIndex && index < kFirstPersonalIndex + kPersonalLists;
}

void DProgramChange::ShowSetNames() {
    SelectInstrumentSetNames(_set);
    for (int index = 0; index < kCells; ++index)
        _cells[size_t(index)]->setText(ShownName(CurrentPatchNames[index]));
}

bool DProgramChange::OnInitDialog() {
    SetItemText(kSetLabel, QString::fromUtf8(kOpeningSetLabel));
    SetItemInt(kProgramNumber, _program);
    ShowSetNames();
    ui::DialogControl list = Item(kSetList);
    for (int set = kFirstInstrumentSet; set <= kLastInstrumentSet; ++set)
        list.AddString(QString::fromUtf8(InstrumentSetListEntry(set)));
    list.SetCurSel(_set - 1);
    // Read after ShowSetNames, which has just made CurrentPatchNames the list of _set.
    _name = _program < 1 ? kNoProgramName : std::string(CurrentPatchNames[_program - 1]);
    SetItemText(kName, ShownName(_name.c_str()));
    // The dialog starts with no name counted as typed, even if filling the box above raised a
    // change.
    _nameEdited = false;
    return true;
}

void DProgramChange::OnSelChangeDevice() {
    const int index = Item(kSetList).CurSel();
    // Without a choice in the list the set shown so far stays.
    if (index < 0) return;
    _set = index + 1;
    ShowSetNames();
    SetItemText(kSetLabel, QString::fromUtf8(InstrumentSetLabel(_set)));
    SetItemInt(kProgramNumber, _program);
    _name = _program < 1 ? kNoProgramName : std::string(CurrentPatchNames[_program - 1]);
    SetItemText(kName, ShownName(_name.c_str()));
}

// Typing while a built-in set is shown is not recorded, so those names cannot be renamed.
void DProgramChange::OnChangeName() {
    if (PersonalListShown()) _nameEdited = true;
}

void DProgramChange::CellClicked(int index) {
    if (index < 0 || index >= kCells) return;
    // The typed name belongs to the program chosen until now, so it is dealt with before _program
    // moves on. If program 5 is chosen and cell 8 is clicked, the name goes to entry 4 and
    // _program becomes 9. With no program chosen there is nothing to rename or deselect.
    if (_program > 0) {
        if (_nameEdited) {
            // A personal entry holds 19 bytes and its NUL: the name is cut to fit.
            const std::string typed = gdi::TextToWindows1252(ItemText(kName)).substr(0, kLongestPersonalName);
            _cells[size_t(_program - 1)]->setText(ShownName(typed.c_str()));
            if (PersonalListShown()) {
                char* entry =
                    EditedPersonalNames[Item(kSetList).CurSel() - kFirstPersonalIndex][_program - 1];
                // The whole entry is cleared first, so no rest of a longer old name remains and
                // the copy, one byte shorter at most, ends in a NUL.
                std::memset(entry, 0, kPatchNameSize);
                std::memcpy(entry, typed.data(), typed.size());
            }
            _nameEdited = false;
        }
        _cells[size_t(_program - 1)]->SetSelected(false);
    }
    _program = index + 1;
    SetItemInt(kProgramNumber, _program);
    _name = CurrentPatchNames[index] ? CurrentPatchNames[index] : "";
    SetItemText(kName, ShownName(_name.c_str()));
    _cells[size_t(index)]->SetSelected(true);
}

void DProgramChange::OnOK() {
    // The edited lists are stored whichever set is shown, as the user may have renamed entries and
    // then switched to another set.
    for (int list = 1; list <= kPersonalLists; ++list)
        StorePersonalNames(list);
    if (_program == 0) _name = kNoProgramName;
    ui::Dialog::OnOK();
}
