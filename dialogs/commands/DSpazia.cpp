#include "dialogs/commands/DSpazia.h"

#include "dialogs/commands/ScoreDialogPictures.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using D = DSpazia;

constexpr int kRangeBox = 2001;
// Width of a measure field, dialog units.
constexpr int kFieldWidth = 28;

ui::DialogTemplate SpacingTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = D::kTemplate, .caption = "Espacement", .laidOut = true};
    t.controls = {
        {.id = kRangeBox, .kind = ControlKind::GroupBox, .text = "Sélection de mesures", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "De", .cell = {0, 0}, .box = kRangeBox},
        {.id = D::kFromField, .kind = ControlKind::Edit, .rect = {0, 0, kFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kRangeBox},
        {.id = D::kFromSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kRangeBox},
        {.kind = ControlKind::Static, .text = "à", .cell = {0, 3}, .box = kRangeBox},
        {.id = D::kToField, .kind = ControlKind::Edit, .rect = {0, 0, kFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 4}, .box = kRangeBox},
        {.id = D::kToSpin, .kind = ControlKind::Spin, .cell = {0, 5}, .box = kRangeBox},
        {.id = D::kAllStaves, .kind = ControlKind::CheckBox, .text = "espacer toutes les portées", .cell = {1, 0}},
        {.kind = ControlKind::Picture, .image = kPictureWarning, .cell = {2, 0}},
        {.kind = ControlKind::Static, .text = "(Pour espacer seulement quelques portées, sélectionnez-les directement sur la partition)", .cell = {3, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

DSpazia::DSpazia(Document* document, QWidget* parent)
    : ui::Dialog((RegisterWarningPicture(), SpacingTemplate()), parent),
      _range(*this, document, {kFromField, kToField, kFromSpin, kToSpin}) {
    const NotePref* record = DocumentPreferencesRel::Get<NotePref>(document);
    _allStaves = record && record->GetSpaceAllStaves() == 1 ? 1 : 0;
    OnNotify(kAllStaves, ui::Notification::Clicked,
             [this] { _allStaves = IsItemChecked(kAllStaves) ? 1 : 0; });
}

bool DSpazia::OnInitDialog() {
    _range.Initialise();
    CheckItem(kAllStaves, _allStaves == 1);
    return true;
}
