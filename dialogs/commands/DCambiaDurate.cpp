/*
 * Offers one note value and one number of dots for the selected notes. The constructor turns the
 * kept record into a button index and a dot code, OnInitDialog loads the pictures, and Refresh
 * shows the result. From then on DurationButtons holds the choice and calls Refresh through its
 * callback, so this class keeps no copy of it.
 */
#include "dialogs/commands/DCambiaDurate.h"

#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDCambiaDurate = DCambiaDurate;

// The boxes of the layout.
constexpr int kNotesBox = 2001;
constexpr int kDCambiaDurateValueBox = 2002;
constexpr int kDCambiaDurateDotBox = 2003;

ui::DialogTemplate DurationsTemplate() {
    ui::DialogTemplate t{.id = DInDCambiaDurate::kTemplate, .caption = "Changer les durées", .laidOut = true};
    t.controls = {
        {.id = kNotesBox, .kind = ControlKind::GroupBox, .text = "Notes sélectionnées", .cell = {0, 0}},
        {.id = kDCambiaDurateValueBox,
         .kind = ControlKind::GroupBox,
         .text = "Durée",
         .cell = {0, 0},
         .box = kNotesBox},
        {.id = kDCambiaDurateDotBox,
         .kind = ControlKind::GroupBox,
         .text = "Pointée",
         .cell = {1, 0},
         .box = kNotesBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // The two boxes are empty until this call puts the value buttons and dot buttons into them.
    DurationButtons::AddToTemplate(t, DInDCambiaDurate::kValueButtons, DInDCambiaDurate::kDotButtons,
                                   kDCambiaDurateValueBox, kDCambiaDurateDotBox);
    return t;
}

} // namespace

DCambiaDurate::DCambiaDurate(Document* document, QWidget* parent)
    : ui::Dialog(DurationsTemplate(), parent),
      _buttons(*this, kValueButtons, kDotButtons, [this] { Refresh(); }) {
    const AuxNotePref* record = DocumentPreferencesRel::Get<AuxNotePref>(document);
    // An unknown value is reported as index 0 and an unknown dot count as a negative code, which
    // is what the test below relies on.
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

// Keeps the focus on OK after a click on a picture button, then lets the helper redraw both rows.
void DCambiaDurate::Refresh() {
    Item(ui::kIdOk).SetFocus();
    _buttons.Show();
}
