/*
 * Asks for a coda type and the measure to place it at. The constructor works out the opening
 * values and the allowed measure range before any control is filled, and OnInitDialog copies them
 * into the controls. From then on the two handlers carry the user's changes back into _measure and
 * _kindIndex.
 */
#include "dialogs/commands/DFrasiCoda.h"

#include "edit/SelectedMeasureRange.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Coda.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDFrasiCoda = DFrasiCoda;

constexpr int kDFrasiCodaFieldWidth = 28;

ui::DialogTemplate CodasTemplate() {
    // clang-format off
    return ui::DialogTemplate{.id = DInDFrasiCoda::kTemplate, .caption = "Codas", .controls = {
        {.kind = ControlKind::Static, .text = "Type de coda", .cell = {0, 0}},
        {.id = DInDFrasiCoda::kKindList, .kind = ControlKind::ComboBox, .cell = {0, 1, 1, 2}},
        {.kind = ControlKind::Static, .text = "Placer à la mesure Nb.", .cell = {1, 0}},
        {.id = DInDFrasiCoda::kMeasureField, .kind = ControlKind::Edit, .rect = {0, 0, kDFrasiCodaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 1}},
        {.id = DInDFrasiCoda::kMeasureSpin, .kind = ControlKind::Spin, .cell = {1, 2}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DFrasiCoda::DFrasiCoda(Document* document, QWidget* parent) : ui::Dialog(CodasTemplate(), parent) {
    // A coda type outside the list (a damaged record) opens on the first entry.
    const int16_t type = DocumentPreferencesRel::Get<RipetitionPref>(document)->GetCodaType();
    // Types count from 1 and list rows from 0: type 3 opens on row 2, while 0 or 11 opens on row
    // 0.
    _kindIndex = int16_t(type >= 1 && type <= kKinds ? type - 1 : 0);
    _first = DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetFirstMeasureNumber();
    // The upper limit lets the range fit the int16_t measure. A last number below the first is
    // raised to it, leaving a range of one measure.
    _last = std::clamp(LastMeasureNumber(document), _first, int32_t(INT16_MAX));
    int32_t first = 0, last = 0;
    GetSelectedMeasureRange(first, last);
    // A selection of 0 to 0 means none, and the first measure is used. With measures 1 to 20 and 5
    // to 8 selected, the field opens on 8.
    _measure = int16_t(std::clamp(first == 0 && last == 0 ? _first : last, _first, _last));
    OnNotify(kMeasureField, ui::Notification::Changed,
             [this] { _measure = int16_t(BoundItemInt(kMeasureField, _first, _last)); });
    OnNotify(kKindList, ui::Notification::SelectionChanged, [this] {
        const int index = Item(kKindList).CurSel();
        if (index >= 0) _kindIndex = int16_t(index);
    });
}

bool DFrasiCoda::OnInitDialog() {
    ui::DialogControl spin = Item(kMeasureSpin);
    spin.SetRange(_first, _last);
    spin.SetBuddy(Item(kMeasureField));
    ui::DialogControl list = Item(kKindList);
    // Adding the texts in type order is what makes a row equal to its type less one.
    for (int type = 1; type <= kKinds; ++type)
        list.AddString(QString::fromLatin1(Coda::TextOfType(type)));
    list.SetCurSel(_kindIndex);
    // The field's handler assigns _measure, so the value to show is copied before the field is
    // written.
    const int16_t measure = _measure;
    SetItemInt(kMeasureField, measure);
    return true;
}
