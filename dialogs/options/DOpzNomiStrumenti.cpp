/*
 * Builds a dialog with two drop-down lists and a check box and keeps their state in members. The
 * constructor reads the PagePref record and turns each stored mode, counted from 1, into a list
 * row, counted from 0. InitControls then fills the lists and shows those rows, and the
 * notification handlers write the user's choices back to the members. The record itself is only
 * read here.
 */
#include "dialogs/options/DOpzNomiStrumenti.h"

#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDOpzNomiStrumenti = DOpzNomiStrumenti;

constexpr int kNamesBox = 2001;
constexpr const char* kSystemEntries[DInDOpzNomiStrumenti::kSystemModes] = {"en face de chaque système",
                                                                            "1er système seulement"};
constexpr const char* kPageEntries[DInDOpzNomiStrumenti::kPageModes] = {
    "sur toutes les pages", "pages impaires seulement", "pages paires seulement", "1ère page seulement"};

ui::DialogTemplate InstrumentNamesTemplate() {
    // clang-format off
    return {.id = DInDOpzNomiStrumenti::kTemplate, .caption = "Configuration des noms d'instrument", .controls = {
        {.id = kNamesBox, .kind = ControlKind::GroupBox, .text = "Nom d'instrument", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Mettre les noms d'instrument:", .cell = {0, 0}, .box = kNamesBox},
        {.id = DInDOpzNomiStrumenti::kSystemList, .kind = ControlKind::ComboBox, .cell = {0, 1}, .box = kNamesBox},
        {.kind = ControlKind::Static, .text = "Nom d'instrument:", .cell = {1, 0}, .box = kNamesBox},
        {.id = DInDOpzNomiStrumenti::kPageList, .kind = ControlKind::ComboBox, .cell = {1, 1}, .box = kNamesBox},
        {.id = DInDOpzNomiStrumenti::kShift, .kind = ControlKind::CheckBox, .text = "décaler à droite le 1er système", .cell = {2, 0, 1, 2}, .box = kNamesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// The row of a stored mode; a mode outside the list shows its first row.
int RowOfInDOpzNomiStrumenti(int mode, int count) {
    // Modes count from 1 and rows from 0: with a count of 4, mode 3 gives row 2, while modes 0 and
    // 5 both give row 0.
    return mode >= 1 && mode <= count ? mode - 1 : 0;
}

} // namespace

DOpzNomiStrumenti::DOpzNomiStrumenti(Document* document, QWidget* parent)
    : OptionDialog(InstrumentNamesTemplate(), parent) {
    // A null document skips the lookup. Without a record the member defaults stay: first rows,
    // mode 1, no shift.
    if (auto* record = document ? DocumentPreferencesRel::Get<PagePref>(document) : nullptr) {
        _systemMode = record->GetNamePlacement();
        _pageMode = record->GetNamePages();
        _systemIndex = RowOfInDOpzNomiStrumenti(_systemMode, kSystemModes);
        _pageIndex = RowOfInDOpzNomiStrumenti(_pageMode, kPageModes);
        // Any nonzero stored value becomes 1, so the member holds just 0 or 1.
        _shift = record->GetShiftFirstSystem() != 0 ? 1 : 0;
    }
    OnNotify(kSystemList, ui::Notification::SelectionChanged, [this] {
        // Going through the mode also covers a list without a selection: a row of -1 becomes mode
        // 0, which is out of range, so row 0 and mode 1 are taken.
        _systemIndex = RowOfInDOpzNomiStrumenti(Item(kSystemList).CurSel() + 1, kSystemModes);
        _systemMode = int16_t(_systemIndex + 1);
    });
    OnNotify(kPageList, ui::Notification::SelectionChanged, [this] {
        _pageIndex = RowOfInDOpzNomiStrumenti(Item(kPageList).CurSel() + 1, kPageModes);
        _pageMode = int16_t(_pageIndex + 1);
    });
    OnNotify(kShift, ui::Notification::Clicked, [this] { _shift = IsItemChecked(kShift) ? 1 : 0; });
}

void DOpzNomiStrumenti::InitControls() {
    ui::DialogControl systems = Item(kSystemList);
    ui::DialogControl pages = Item(kPageList);
    // Emptying the list first keeps the entries from doubling if this runs again.
    systems.ResetContent();
    for (const char* entry : kSystemEntries)
        systems.AddString(QString::fromUtf8(entry));
    pages.ResetContent();
    for (const char* entry : kPageEntries)
        pages.AddString(QString::fromUtf8(entry));
    // Rows can be selected only once the strings are in the lists, so this follows both loops.
    systems.SetCurSel(_systemIndex);
    pages.SetCurSel(_pageIndex);
    CheckItem(kShift, _shift != 0);
}
