/*
 * Asks for a range of measures and shows how many it covers. The two number fields are handled by
 * the shared MeasureRangeFields object, which calls back on a change; this class adds the warning
 * and the count. The dialog only records the range and does not touch the measures itself.
 */
#include "dialogs/commands/DRimuoviBattuta.h"

#include "dialogs/commands/ScoreDialogPictures.h"

#include <QLabel>

#include <cstdlib>

namespace {

using ui::ControlKind;
using RInDRimuoviBattuta = MeasureRangeFields;
using DInDRimuoviBattuta = DRimuoviBattuta;

constexpr int kDRimuoviBattutaMeasuresBox = 2001;
constexpr int kDRimuoviBattutaFieldWidth = 28;
constexpr int kDRimuoviBattutaWarningText = 2002;

// A control that names a box has its cell counted inside that box, which is why {0, 0} appears
// both for the picture and for the first label of the group. The edit and spin ids come from
// MeasureRangeFields, so that _range and the template mean the same controls.
ui::DialogTemplate RemoveMeasuresTemplate() {
    RegisterWarningPicture(); // the template's picture shows it
    // clang-format off
    return {.id = DInDRimuoviBattuta::kTemplate, .caption = "Suppression de mesures", .controls = {
        {.kind = ControlKind::Picture, .image = kPictureWarning, .cell = {0, 0}},
        {.id = kDRimuoviBattutaWarningText, .kind = ControlKind::Static, .text = "Attention ! Toutes les données des mesures supprimées seront effacées!", .cell = {1, 0}},
        {.id = kDRimuoviBattutaMeasuresBox, .kind = ControlKind::GroupBox, .text = "Mesures", .cell = {2, 0}},
        {.kind = ControlKind::Static, .text = "Suppression de la mesure", .cell = {0, 0}, .box = kDRimuoviBattutaMeasuresBox},
        {.id = RInDRimuoviBattuta::kFromField, .kind = ControlKind::Edit, .rect = {0, 0, kDRimuoviBattutaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDRimuoviBattutaMeasuresBox},
        {.id = RInDRimuoviBattuta::kFromSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kDRimuoviBattutaMeasuresBox},
        {.kind = ControlKind::Static, .text = "à la mesure", .cell = {1, 0}, .box = kDRimuoviBattutaMeasuresBox},
        {.id = RInDRimuoviBattuta::kToField, .kind = ControlKind::Edit, .rect = {0, 0, kDRimuoviBattutaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDRimuoviBattutaMeasuresBox},
        {.id = RInDRimuoviBattuta::kToSpin, .kind = ControlKind::Spin, .cell = {1, 2}, .box = kDRimuoviBattutaMeasuresBox},
        {.kind = ControlKind::Static, .text = "Nb. total de mesures supprimées", .cell = {2, 0}, .box = kDRimuoviBattutaMeasuresBox},
        {.id = DInDRimuoviBattuta::kCountField, .kind = ControlKind::Edit, .rect = {0, 0, kDRimuoviBattutaFieldWidth, 0}, .style = ui::kReadOnly, .cell = {2, 1}, .box = kDRimuoviBattutaMeasuresBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DRimuoviBattuta::DRimuoviBattuta(Document* document, QWidget* parent)
    : ui::Dialog(RemoveMeasuresTemplate(), parent), _range(*this, document) {
    if (auto* warning = qobject_cast<QLabel*>(Item(kDRimuoviBattutaWarningText).Widget()))
        warning->setAlignment(Qt::AlignCenter);
    // The callback captures this dialog, whose member _range is, so the two share one lifetime.
    _range.OnChange([this] { ShowCount(); });
}

bool DRimuoviBattuta::OnInitDialog() {
    _range.Initialise();
    // Fills the count for the opening range without depending on Initialise to report a change.
    ShowCount();
    return true;
}

void DRimuoviBattuta::ShowCount() {
    // Both ends are included and their order does not matter: 9 to 12 gives 3 + 1 = 4, 12 to 9
    // gives the same, and equal ends give 1.
    _count = int16_t(std::abs(_range.To() - _range.From()) + 1);
    SetItemInt(kCountField, _count);
}
