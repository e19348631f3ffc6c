#include "dialogs/commands/DCambiaDurate.h"

#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using D = DCambiaDurate;

// The boxes of the layout.
constexpr int kNotesBox = 2001;
constexpr int kValueBox = 2002;
constexpr int kDotBox = 2003;

ui::DialogTemplate DurationsTemplate() {
    ui::DialogTemplate t{.id = D::kTemplate, .caption = "Changer les durées", .laidOut = true};
    t.controls = {
        {.id = kNotesBox, .kind = ControlKind::GroupBox, .text = "Notes sélectionnées", .cell = {0, 0}},
        {.id = kValueBox, .kind = ControlKind::GroupBox, .text = "Durée", .cell = {0, 0}, .box = kNotesBox},
        {.id = kDotBox, .kind = ControlKind::GroupBox, .text = "Pointée", .cell = {1, 0}, .box = kNotesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    DurationButtons::AddToTemplate(t, D::kValueButtons, D::kDotButtons, kValueBox, kDotBox);
    return t;
}

} // namespace

DCambiaDurate::DCambiaDurate(Document* document, QWidget* parent)
    : ui::Dialog(DurationsTemplate(), parent),
      _buttons(*this, kValueButtons, kDotButtons, [this] { Refresh(); }) {
    const AuxNotePref* record = DocumentPreferencesRel::Get<AuxNotePref>(document);
    const int index = DurationButtons::IndexOfValueCode(record->GetNewDuration());
    const int dotCode = DurationButtons::DotCodeOfCount(record->GetNewDots());
    // A document can carry any numbers: a value or dots the buttons cannot
    // show open as a plain quarter note.
    if (index == 0 || dotCode < 0) {
        _buttons.SetValueIndex(DurationButtons::kQuarterIndex);
        _buttons.SetDotCode(DurationButtons::kNoDot);
    } else {
        _buttons.SetValueIndex(index);
        _buttons.SetDotCode(dotCode);
    }
}

bool DCambiaDurate::OnInitDialog() {
    _buttons.SetPictures();
    Refresh();
    return true;
}

void DCambiaDurate::Refresh() {
    Item(ui::kIdOk).SetFocus();
    _buttons.Show();
}
