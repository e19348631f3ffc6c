/*
 * Shows a list of quantisation levels as a page and copies the chosen one into the owning dialog
 * at each change. The owner's number is the list index plus one, and OnInitDialog converts it
 * back. OK and Cancel are passed to the owner, because the page has no result of its own.
 */
#include "dialogs/commands/DQuantizzazione_Sub_A.h"

#include "dialogs/commands/DQuantizzazione.h"

namespace {

using ui::ControlKind;
using AInDQuantizzazioneSubA = DQuantizzazione_Sub_A;

// The position gives the stored number, so inserting or reordering entries changes what the
// owner's value means.
const char* const kLevels[] = {"Aucune",           "Blanche",         "Noire",
                               "Croche",           "Double-croche",   "Triple-croche",
                               "Quadruple-croche", "Quintuple-croche"};

ui::DialogTemplate LevelTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = AInDQuantizzazioneSubA::kTemplate, .child = true, .laidOut = true};
    t.controls = {
        {.kind = ControlKind::Static, .text = "Niveau de quantification", .cell = {0, 0}},
        {.id = AInDQuantizzazioneSubA::kLevel, .kind = ControlKind::ComboBox, .cell = {0, 1}},
        {.kind = ControlKind::Static, .text = "Note: pour un fichier MIDI standard, essayez d'abord un niveau de quantification à la double ou triple croche", .cell = {1, 0, 1, 2}},
    };
    // clang-format on
    return t;
}

} // namespace

DQuantizzazione_Sub_A::DQuantizzazione_Sub_A(DQuantizzazione* parent)
    : ui::Dialog(LevelTemplate()), _parent(parent) {
    OnNotify(kLevel, ui::Notification::SelectionChanged,
             [this] { _parent->_level = int16_t(Item(kLevel).CurSel() + 1); });
}

bool DQuantizzazione_Sub_A::OnInitDialog() {
    ui::DialogControl list = Item(kLevel);
    for (const char* level : kLevels)
        list.AddString(QString::fromUtf8(level));
    // The owner's default level 5 selects index 4, "Double-croche".
    list.SetCurSel(_parent->_level - 1);
    return true;
}

void DQuantizzazione_Sub_A::OnOK() {
    _parent->OnOK();
}

void DQuantizzazione_Sub_A::OnCancel() {
    _parent->OnCancel();
}
