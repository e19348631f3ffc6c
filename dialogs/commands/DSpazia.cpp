/*
 * Asks for a run of measures and whether the spacing covers all staves. The run is handled by the
 * _range helper, which gets the ids of its four controls at construction and fills them in
 * OnInitDialog. The check box is mirrored in _allStaves, read from the document's preferences
 * first and then updated at each click.
 */
#include "dialogs/commands/DSpazia.h"

#include "dialogs/commands/ScoreDialogPictures.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

using ui::ControlKind;
using DInDSpazia = DSpazia;

// Joins the range controls to their group box; the check box, the warning and its text lie outside
// it.
constexpr int kDSpaziaRangeBox = 2001;
// Width of a measure field, dialog units.
constexpr int kDSpaziaFieldWidth = 28;

ui::DialogTemplate SpacingTemplateInDSpazia() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDSpazia::kTemplate, .caption = "Espacement", .laidOut = true};
    t.controls = {
        {.id = kDSpaziaRangeBox, .kind = ControlKind::GroupBox, .text = "Sélection de mesures", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "De", .cell = {0, 0}, .box = kDSpaziaRangeBox},
        {.id = DInDSpazia::kFromField, .kind = ControlKind::Edit, .rect = {0, 0, kDSpaziaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDSpaziaRangeBox},
        {.id = DInDSpazia::kFromSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kDSpaziaRangeBox},
        {.kind = ControlKind::Static, .text = "à", .cell = {0, 3}, .box = kDSpaziaRangeBox},
        {.id = DInDSpazia::kToField, .kind = ControlKind::Edit, .rect = {0, 0, kDSpaziaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 4}, .box = kDSpaziaRangeBox},
        {.id = DInDSpazia::kToSpin, .kind = ControlKind::Spin, .cell = {0, 5}, .box = kDSpaziaRangeBox},
        {.id = DInDSpazia::kAllStaves, .kind = ControlKind::CheckBox, .text = "espacer toutes les portées", .cell = {1, 0}},
        {.kind = ControlKind::Picture, .image = kPictureWarning, .cell = {2, 0}},
        {.kind = ControlKind::Static, .text = "(Pour espacer seulement quelques portées, sélectionnez-les directement sur la partition)", .cell = {3, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

// The comma expression registers the warning picture before the template that names it is built
// and handed to the base class.
DSpazia::DSpazia(Document* document, QWidget* parent)
    : ui::Dialog((RegisterWarningPicture(), SpacingTemplateInDSpazia()), parent),
      _range(*this, document, {kFromField, kToField, kFromSpin, kToSpin}) {
    const NotePref* record = DocumentPreferencesRel::Get<NotePref>(document);
    // Only a stored 1 opens the box checked; a missing record or another value, such as 2, gives
    // 0.
    _allStaves = record && record->GetSpaceAllStaves() == 1 ? 1 : 0;
    OnNotify(kAllStaves, ui::Notification::Clicked,
             [this] { _allStaves = IsItemChecked(kAllStaves) ? 1 : 0; });
}

bool DSpazia::OnInitDialog() {
    _range.Initialise();
    // _allStaves was set in the constructor, so the box shows the stored preference before the
    // first click.
    CheckItem(kAllStaves, _allStaves == 1);
    return true;
}
