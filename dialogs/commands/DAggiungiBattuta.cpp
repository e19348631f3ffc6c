/*
 * Lays out a small dialog that asks for a number of measures, a side and a reference measure, and
 * keeps the three answers in members as the user works. The constructor takes the bounds from the
 * document and connects the handlers; OnInitDialog then gives the arrows their ranges and the
 * controls their first values. Each edit is bounded in its field and copied to its member at once,
 * so nothing is left to gather when the dialog closes.
 */
#include "dialogs/commands/DAggiungiBattuta.h"

#include "dialogs/commands/MeasureRangeFields.h"

namespace {

using ui::ControlKind;
using DInDAggiungiBattuta = DAggiungiBattuta;

constexpr int kDAggiungiBattutaMeasuresBox = 2001;
constexpr int kDAggiungiBattutaFieldWidth = 28;
// The arrows of the count run over 1 .. 100.
constexpr int kCountSpinMaximum = 100;

// Cells are row, column, row span and column span, counted inside the box named by .box: the radio
// buttons at {1, 1, 1, 3} start under the count field and cover three columns.
ui::DialogTemplate AddMeasuresTemplate() {
    // clang-format off
    return {.id = DInDAggiungiBattuta::kTemplate, .caption = "Ajout de mesures", .controls = {
        {.id = kDAggiungiBattutaMeasuresBox, .kind = ControlKind::GroupBox, .text = "Mesures", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Ajouter", .cell = {0, 0}, .box = kDAggiungiBattutaMeasuresBox},
        {.id = DInDAggiungiBattuta::kCountField, .kind = ControlKind::Edit, .rect = {0, 0, kDAggiungiBattutaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDAggiungiBattutaMeasuresBox},
        {.id = DInDAggiungiBattuta::kCountSpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kDAggiungiBattutaMeasuresBox},
        {.kind = ControlKind::Static, .text = "mesures", .cell = {0, 3}, .box = kDAggiungiBattutaMeasuresBox},
        {.id = DInDAggiungiBattuta::kBefore, .kind = ControlKind::RadioButton, .text = "avant", .style = ui::kGroup, .cell = {1, 1, 1, 3}, .box = kDAggiungiBattutaMeasuresBox},
        {.id = DInDAggiungiBattuta::kAfter, .kind = ControlKind::RadioButton, .text = "après", .cell = {2, 1, 1, 3}, .box = kDAggiungiBattutaMeasuresBox},
        {.kind = ControlKind::Static, .text = "mesure", .cell = {3, 0}, .box = kDAggiungiBattutaMeasuresBox},
        {.id = DInDAggiungiBattuta::kMeasureField, .kind = ControlKind::Edit, .rect = {0, 0, kDAggiungiBattutaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {3, 1}, .box = kDAggiungiBattutaMeasuresBox},
        {.id = DInDAggiungiBattuta::kMeasureSpin, .kind = ControlKind::Spin, .cell = {3, 2}, .box = kDAggiungiBattutaMeasuresBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DAggiungiBattuta::DAggiungiBattuta(Document* document, QWidget* parent)
    : ui::Dialog(AddMeasuresTemplate(), parent) {
    const MeasureRangeFields::Limits limits = MeasureRangeFields::LimitsOf(document);
    _first = limits.first;
    _last = limits.last;
    _measure = limits.to;
    // BoundItemInt has already limited the value to 1000 or less, which fits the 16-bit member.
    OnNotify(kCountField, ui::Notification::Changed,
             [this] { _count = int16_t(BoundItemInt(kCountField, 1, kMaxMeasures)); });
    OnNotify(kMeasureField, ui::Notification::Changed,
             [this] { _measure = int16_t(BoundItemInt(kMeasureField, _first, _last)); });
    for (int radio : {kBefore, kAfter})
        OnNotify(radio, ui::Notification::Clicked,
                 [this] { _before = CheckedRadioButton(kBefore, kAfter) == kBefore; });
}

bool DAggiungiBattuta::OnInitDialog() {
    // The arrows stop at 100 but the field accepts up to kMaxMeasures, so a count of 250 has to be
    // typed.
    Item(kCountSpin).SetRange(1, kCountSpinMaximum);
    Item(kCountSpin).SetBuddy(Item(kCountField));
    Item(kMeasureSpin).SetRange(_first, _last);
    Item(kMeasureSpin).SetBuddy(Item(kMeasureField));
    // Copied before the fields are written, since the Changed handler of the measure field assigns
    // _measure.
    const int16_t measure = _measure;
    SetItemInt(kCountField, 1);
    SetItemInt(kMeasureField, measure);
    CheckItem(kBefore, true);
    // Set directly, so that the member agrees with the button whether or not CheckItem raises
    // Clicked.
    _before = true;
    return true;
}
