/*
 * Shows a check box and two lists as a page, and copies each change at once into the owning
 * dialog's fields. The list values are stored as index plus one, while the check box is stored as
 * a bool that also decides whether the lists are enabled. OK and Cancel are passed to the owner.
 */
#include "dialogs/commands/DQuantizzazione_Sub_B.h"

#include "dialogs/commands/DQuantizzazione.h"

namespace {

using ui::ControlKind;
using BInDQuantizzazioneSubB = DQuantizzazione_Sub_B;

const char* const kSizes[] = {"Triolet", "Quintolet", "7olet", "9olet", "11olet"};
// This list has no "Aucune", so its numbers run one below those of the level page: "Croche" is 3
// here and 4 there.
const char* const kResolutions[] = {
    "Blanche", "Noire", "Croche", "Double-croche", "Triple-croche", "Quadruple-croche", "Quintuple-croche"};

ui::DialogTemplate TupletTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = BInDQuantizzazioneSubB::kTemplate, .child = true, .laidOut = true};
    t.controls = {
        {.id = BInDQuantizzazioneSubB::kTupletsOn, .kind = ControlKind::CheckBox, .text = "Autoriser les tuplets", .cell = {0, 1}},
        {.kind = ControlKind::Static, .text = "Plus petit tuplet", .cell = {1, 0}},
        {.id = BInDQuantizzazioneSubB::kTupletSize, .kind = ControlKind::ComboBox, .cell = {1, 1}},
        {.kind = ControlKind::Static, .text = "Résolution", .cell = {2, 0}},
        {.id = BInDQuantizzazioneSubB::kResolution, .kind = ControlKind::ComboBox, .cell = {2, 1}},
    };
    // clang-format on
    return t;
}

} // namespace

DQuantizzazione_Sub_B::DQuantizzazione_Sub_B(DQuantizzazione* parent)
    : ui::Dialog(TupletTemplate()), _parent(parent) {
    OnNotify(kTupletSize, ui::Notification::SelectionChanged,
             [this] { _parent->_tupletSize = int16_t(Item(kTupletSize).CurSel() + 1); });
    OnNotify(kResolution, ui::Notification::SelectionChanged,
             [this] { _parent->_resolution = int16_t(Item(kResolution).CurSel() + 1); });
    OnNotify(kTupletsOn, ui::Notification::Clicked, [this] {
        // The owner's flag has to be stored first, because EnableLists reads that flag and not the
        // check box.
        _parent->_tupletsOn = IsItemChecked(kTupletsOn);
        EnableLists();
    });
}

bool DQuantizzazione_Sub_B::OnInitDialog() {
    ui::DialogControl sizes = Item(kTupletSize);
    for (const char* size : kSizes)
        sizes.AddString(QString::fromUtf8(size));
    sizes.SetCurSel(_parent->_tupletSize - 1);
    ui::DialogControl resolutions = Item(kResolution);
    for (const char* resolution : kResolutions)
        resolutions.AddString(QString::fromUtf8(resolution));
    resolutions.SetCurSel(_parent->_resolution - 1);
    CheckItem(kTupletsOn, _parent->_tupletsOn);
    EnableLists();
    return true;
}

// Disabling leaves the selections and the owner's two numbers as they are, so ticking the box
// again brings back the earlier choice. A reader of those numbers must therefore look at
// _tupletsOn too.
void DQuantizzazione_Sub_B::EnableLists() {
    EnableItem(kTupletSize, _parent->_tupletsOn);
    EnableItem(kResolution, _parent->_tupletsOn);
}

void DQuantizzazione_Sub_B::OnOK() {
    _parent->OnOK();
}

void DQuantizzazione_Sub_B::OnCancel() {
    _parent->OnCancel();
}
