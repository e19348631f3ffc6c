/*
 * Lets the user pick one of five C clefs for the insertion tool. The constructor starts from the
 * tool's current clef, a click changes only _choice and the pressed button, and OnOK alone passes
 * the choice on to the tool.
 */
#include "dialogs/commands/DChiaviDo.h"

#include "dialogs/commands/NoteDialogPictures.h"
#include "platform/ui/ResourceImages.h"
#include "tools/insert/PaletteToolState.h"

namespace {

using ui::ControlKind;
using DInDChiaviDo = DChiaviDo;

constexpr int kDChiaviDoBox = 2001;
// The order must match kClefButtons and the registered pictures, because one index serves all
// three.
const char* const kLabels[DInDChiaviDo::kClefs] = {"Baritone", "Tenor", "Alto", "Mezzosopr.", "Soprano"};

ui::DialogTemplate CClefsTemplate() {
    ui::DialogTemplate t{.id = DInDChiaviDo::kTemplate, .caption = "Autres clés", .laidOut = true};
    t.controls = {
        {.id = kDChiaviDoBox, .kind = ControlKind::GroupBox, .text = "Choix de clé", .cell = {0, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    for (int i = 0; i < DInDChiaviDo::kClefs; ++i) {
        t.controls.push_back({.id = DInDChiaviDo::kClefButtons[size_t(i)],
                              .kind = ControlKind::Button,
                              .cell = {i, 0},
                              .box = kDChiaviDoBox});
        t.controls.push_back(
            {.kind = ControlKind::Static, .text = kLabels[i], .cell = {i, 1}, .box = kDChiaviDoBox});
    }
    return t;
}

} // namespace

// A choice is the button's index plus 5, so the third button, alto, gives 7.
DChiaviDo::DChiaviDo(QWidget* parent) : ui::Dialog(CClefsTemplate(), parent) {
    // A tool without a C clef is given the alto clef here (the tool's cursor follows).
    _choice = CClefDialogPreselection();
    for (int i = 0; i < kClefs; ++i)
        OnNotify(kClefButtons[size_t(i)], ui::Notification::Clicked, [this, i] {
            _choice = int16_t(kFirstChoice + i);
            ShowChoice();
        });
}

// Registers the pictures before asking for them, then presses the button that matches _choice.
bool DChiaviDo::OnInitDialog() {
    RegisterCClefPictures();
    for (int i = 0; i < kClefs; ++i)
        Item(kClefButtons[size_t(i)])
            .SetImages(ui::ResourceImages::Image(kPictureCClefFirst + i),
                       ui::ResourceImages::Image(kPictureCClefFirst + i + kPressedPicture));
    ShowChoice();
    return true;
}

// The choice is translated into the tool's own item number, and 0 means there is none, in which
// case the tool and its cursor stay as they are. The cursor is updated last, so that it follows
// the clef just applied.
void DChiaviDo::OnOK() {
    ui::Dialog::OnOK();
    const int16_t item = CClefItemOfChoice(_choice);
    if (item == 0) return;
    ApplyCClefDialogChoice(item);
    UpdateToolCursor();
}

void DChiaviDo::ShowChoice() {
    Item(ui::kIdOk).SetFocus();
    for (int i = 0; i < kClefs; ++i)
        Item(kClefButtons[size_t(i)]).SetState(kFirstChoice + i == _choice);
}
