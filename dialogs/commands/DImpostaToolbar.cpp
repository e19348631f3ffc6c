/*
 * Assigns functions to the user buttons of the toolbar. _codes holds one function code for each
 * button and _selected the button being edited. Selecting a button runs Refresh, which derives the
 * radio buttons and lists from its code. Choosing a group or a list entry goes the other way: it
 * computes a new code, stores it for the selected button and redraws that button with ShowCode. A
 * code is the base of its group plus the row in that group's list.
 */
#include "dialogs/commands/DImpostaToolbar.h"

#include "dialogs/commands/UserButtonFunctions.h"
#include "platform/ui/ResourceImages.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

namespace {

// clang-format off
const ui::DialogTemplate kToolbarSetup = {
    DImpostaToolbar::kTemplate, "Configuration de la barre d'outils", QSize(290, 150),
    {
        {0, ui::ControlKind::GroupBox, "Choix de button", QRect(7, 7, 276, 36)},
        {1007, ui::ControlKind::Button, "", QRect(14, 20, 30, 18)},
        {1008, ui::ControlKind::Button, "", QRect(47, 20, 30, 18)},
        {1009, ui::ControlKind::Button, "", QRect(80, 20, 30, 18)},
        {1010, ui::ControlKind::Button, "", QRect(113, 20, 30, 18)},
        {1011, ui::ControlKind::Button, "", QRect(146, 20, 30, 18)},
        {1012, ui::ControlKind::Button, "", QRect(179, 20, 30, 18)},
        {1015, ui::ControlKind::Button, "", QRect(212, 20, 30, 18)},
        {1016, ui::ControlKind::Button, "", QRect(245, 20, 30, 18)},
        {0, ui::ControlKind::GroupBox, "Choix de fonctions", QRect(7, 48, 276, 76)},
        {1019, ui::ControlKind::RadioButton, "menu edition", QRect(14, 60, 68, 10), ui::kGroup},
        {1020, ui::ControlKind::RadioButton, "menu partition", QRect(14, 75, 68, 10)},
        {1021, ui::ControlKind::RadioButton, "menu notes", QRect(14, 90, 68, 10)},
        {1022, ui::ControlKind::RadioButton, "menu outils", QRect(14, 105, 68, 10)},
        {1031, ui::ControlKind::ComboBox, "", QRect(86, 58, 190, 12)},
        {1032, ui::ControlKind::ComboBox, "", QRect(86, 73, 190, 12)},
        {1033, ui::ControlKind::ComboBox, "", QRect(86, 88, 190, 12)},
        {1034, ui::ControlKind::ComboBox, "", QRect(86, 103, 190, 12)},
        {ui::kIdOk, ui::ControlKind::DefaultButton, "OK", QRect(170, 130, 50, 14)},
        {ui::kIdCancel, ui::ControlKind::Button, "Annuler", QRect(226, 130, 50, 14)},
    },
};
// clang-format on

} // namespace

// The codes are copied into the dialog, so edits leave the caller's array as it was. Radio buttons
// and lists are reached by adding the group number to a first id, which requires consecutive ids
// in group order. The button ids jump from 1012 to 1015 and so go through a table.
DImpostaToolbar::DImpostaToolbar(const std::array<int16_t, kButtons>& codes, QWidget* parent)
    : ui::Dialog(kToolbarSetup, parent), _codes(codes) {
    for (int index = 0; index < kButtons; ++index)
        OnNotify(kButtonIds[size_t(index)], ui::Notification::Clicked,
                 [this, index] { SelectButton(index); });
    for (int group = 0; group < UserButtonFunctions::kGroups; ++group) {
        OnNotify(kFirstRadio + group, ui::Notification::Clicked, [this, group] { ChooseGroup(group); });
        OnNotify(kFirstList + group, ui::Notification::SelectionChanged,
                 [this, group] { ChooseListEntry(group); });
    }
}

bool DImpostaToolbar::OnInitDialog() {
    for (int index = 0; index < kButtons; ++index)
        ShowCode(index);
    for (int group = 0; group < UserButtonFunctions::kGroups; ++group) {
        const UserButtonFunctions::Group& functions = UserButtonFunctions::GroupAt(group);
        ui::DialogControl list = Item(kFirstList + group);
        for (int entry = 0; entry < functions.count; ++entry)
            list.AddString(QString::fromUtf8(functions.names[entry]));
        // Each list gets a selected row, so that choosing its group at once has a function to
        // assign.
        list.SetCurSel(0);
    }
    // Refresh selects rows and reads the selected button's code, so it follows the filling of the
    // lists.
    _selected = 0;
    Refresh();
    return true;
}

void DImpostaToolbar::ShowCode(int index) {
    // The button shows the icon of its function; until the functions have
    // icons, the start of the function's name.
    ui::DialogControl button = Item(kButtonIds[size_t(index)]);
    const int16_t code = _codes[size_t(index)];
    const QImage icon = ui::ResourceImages::Image(code);
    button.SetImage(icon);
    // With an icon the text is emptied; without one the first five characters of the name stand
    // in. The tooltip gives the full name in both cases.
    button.SetText(icon.isNull() ? UserButtonFunctions::Name(code).left(5) : QString());
    button.Widget()->setToolTip(UserButtonFunctions::Name(code));
}

void DImpostaToolbar::SelectButton(int index) {
    _selected = index;
    Item(ui::kIdOk).SetFocus();
    Refresh();
}

// Choosing a group assigns a function straight away: the row its list already shows. With row 2
// selected, the button gets the group's base plus 2.
void DImpostaToolbar::ChooseGroup(int group) {
    // One list is enabled at a time, so an entry can be picked just from the group whose radio
    // button is chosen.
    for (int other = 0; other < UserButtonFunctions::kGroups; ++other)
        EnableItem(kFirstList + other, other == group);
    const int entry = Item(kFirstList + group).CurSel();
    if (entry < 0) return; // a list without a selection names no function
    _codes[size_t(_selected)] = int16_t(UserButtonFunctions::GroupAt(group).base + entry);
    ShowCode(_selected);
}

void DImpostaToolbar::ChooseListEntry(int group) {
    const int entry = Item(kFirstList + group).CurSel();
    if (entry < 0) return;
    // The same sum as in ChooseGroup. The radio buttons need no change, because the list in use
    // belongs to the group already chosen.
    _codes[size_t(_selected)] = int16_t(UserButtonFunctions::GroupAt(group).base + entry);
    ShowCode(_selected);
}

// Brings the controls in line with the selected button without changing any code. Lists of other
// groups keep their rows, and ChooseGroup will use those if the user moves to them.
void DImpostaToolbar::Refresh() {
    for (int group = 0; group < UserButtonFunctions::kGroups; ++group) {
        // All groups are switched off first, so whichever branch follows has just one to switch
        // on.
        EnableItem(kFirstList + group, false);
        CheckItem(kFirstRadio + group, false);
    }
    for (int index = 0; index < kButtons; ++index)
        if (auto* button = qobject_cast<QAbstractButton*>(Item(kButtonIds[size_t(index)]).Widget()))
            button->setDown(index == _selected); // the selected button stands pressed
    const int16_t code = _codes[size_t(_selected)];
    const int group = UserButtonFunctions::GroupOf(code);
    if (group < 0) {
        // A code from outside the four groups: shown under the tools menu, with no function selected.
        const int tools = UserButtonFunctions::kGroups - 1;
        CheckItem(kFirstRadio + tools, true);
        EnableItem(kFirstList + tools, true);
        // With no row selected, ChooseGroup returns before storing anything, so the unknown code
        // survives a click on this radio button and is replaced once an entry is picked.
        Item(kFirstList + tools).SetCurSel(-1);
        return;
    }
    CheckItem(kFirstRadio + group, true);
    EnableItem(kFirstList + group, true);
    // The reverse of the sum in ChooseGroup: a code equal to the base plus 3 selects row 3.
    Item(kFirstList + group).SetCurSel(code - UserButtonFunctions::GroupAt(group).base);
}
