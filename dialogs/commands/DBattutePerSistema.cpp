/*
 * Asks how many measures a system holds and for which systems, leaving the work to two helpers.
 * _count looks after the number and the choice between all systems and a run, while _range looks
 * after the first and last measure of that run. The dialog itself only lays out the controls,
 * tells the helpers which ids to use and starts them once it opens.
 */
#include "dialogs/commands/DBattutePerSistema.h"
#include "resources/StringIds.h"

namespace {

using ui::ControlKind;
using FInDBattutePerSistema = LayoutCountFields;

// The one box of the layout; the texts, fields and radio buttons all stand in it, and only OK and
// Cancel lie outside.
constexpr int kDBattutePerSistemaMeasuresBox = 2001;
// Shared by the three number fields, so that they keep the same width.
constexpr int kDBattutePerSistemaFieldWidth = 28;
// The question asked for more than 15 measures a system.

ui::DialogTemplate MeasuresPerSystemTemplate() {
    // clang-format off
    return {.id = DBattutePerSistema::kTemplate, .caption = "Nb. de mesures par système", .controls = {
        {.id = kDBattutePerSistemaMeasuresBox, .kind = ControlKind::GroupBox, .text = "Mesures", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Nb. de mesures par système", .cell = {0, 0, 1, 2}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kCountField, .kind = ControlKind::Edit, .rect = {0, 0, kDBattutePerSistemaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 2}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kCountSpin, .kind = ControlKind::Spin, .cell = {0, 3}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kAll, .kind = ControlKind::RadioButton, .text = "pour tous les systèmes", .style = ui::kGroup, .cell = {1, 0, 1, 4}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kRange, .kind = ControlKind::RadioButton, .text = "seulement pour les systèmes suivants:", .cell = {2, 0, 1, 4}, .box = kDBattutePerSistemaMeasuresBox},
        {.kind = ControlKind::Static, .text = "de la mesure", .cell = {3, 1}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kFromField, .kind = ControlKind::Edit, .rect = {0, 0, kDBattutePerSistemaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {3, 2}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kFromSpin, .kind = ControlKind::Spin, .cell = {3, 3}, .box = kDBattutePerSistemaMeasuresBox},
        {.kind = ControlKind::Static, .text = "à la mesure", .cell = {4, 1}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kToField, .kind = ControlKind::Edit, .rect = {0, 0, kDBattutePerSistemaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {4, 2}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = FInDBattutePerSistema::kToSpin, .kind = ControlKind::Spin, .cell = {4, 3}, .box = kDBattutePerSistemaMeasuresBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

// The measure fields are laid out in this dialog's own template with ids from LayoutCountFields,
// so those ids are passed to _range explicitly, in the order from field, to field, from arrows, to
// arrows. Swapping two of them would tie a number to the wrong control. _count gets the question
// for a large number and the mode the dialog opens in, here the run of measures.
DBattutePerSistema::DBattutePerSistema(Document* document, QWidget* parent)
    : ui::Dialog(MeasuresPerSystemTemplate(), parent),
      _count(*this, kStrAskManyMeasures, FInDBattutePerSistema::kModeRange),
      _range(*this, document,
             {FInDBattutePerSistema::kFromField, FInDBattutePerSistema::kToField,
              FInDBattutePerSistema::kFromSpin, FInDBattutePerSistema::kToSpin}) {}

// Both helpers are started here and not in the constructor, since this is where the dialog shows
// its opening values.
bool DBattutePerSistema::OnInitDialog() {
    _count.Initialise();
    _range.Initialise();
    return true;
}
