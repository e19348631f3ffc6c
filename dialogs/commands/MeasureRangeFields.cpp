#include "dialogs/commands/MeasureRangeFields.h"

#include "edit/SelectedMeasureRange.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

void MeasureRangeFields::InsertControls(ui::DialogTemplate& dialogTemplate, int box, int row) {
    using ui::ControlKind;
    const QRect width(0, 0, kFieldWidth, 0);
    // clang-format off
    const std::vector<ui::ControlTemplate> controls = {
        {.kind = ControlKind::Static, .text = "De la mesure", .cell = {row, 0}, .box = box},
        {.id = kFromField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {row, 1}, .box = box},
        {.id = kFromSpin, .kind = ControlKind::Spin, .cell = {row, 2}, .box = box},
        {.kind = ControlKind::Static, .text = "à la mesure", .cell = {row, 3}, .box = box},
        {.id = kToField, .kind = ControlKind::Edit, .rect = width, .style = ui::kDigitsOnly, .cell = {row, 4}, .box = box},
        {.id = kToSpin, .kind = ControlKind::Spin, .cell = {row, 5}, .box = box},
    };
    // clang-format on
    std::vector<ui::ControlTemplate>& all = dialogTemplate.controls;
    auto at =
        std::find_if(all.begin(), all.end(), [box](const ui::ControlTemplate& c) { return c.id == box; });
    all.insert(at == all.end() ? all.begin() : at + 1, controls.begin(), controls.end());
}

MeasureRangeFields::MeasureRangeFields(ui::Dialog& dialog, Document* document, Ids ids)
    : _dialog(dialog), _ids(ids) {
    _first = DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetFirstMeasureNumber();
    // A document without measures keeps one number, its first, in the fields;
    // measure numbers are 16-bit.
    _last = std::clamp(LastMeasureNumber(document), _first, int32_t(INT16_MAX));
    int32_t first = 0, last = 0;
    GetSelectedMeasureRange(first, last);
    if (first == 0 && last == 0) first = last = _first;
    _from = int16_t(std::clamp(first, _first, _last));
    _to = int16_t(std::clamp(last, _first, _last));
    dialog.OnNotify(_ids.from, ui::Notification::Changed, [this] { _from = Check(_ids.from); });
    dialog.OnNotify(_ids.to, ui::Notification::Changed, [this] { _to = Check(_ids.to); });
}

void MeasureRangeFields::Initialise() {
    // The arrows run over the document's numbers, the range the fields keep.
    for (auto [spin, field] : {std::pair{_ids.fromSpin, _ids.from}, std::pair{_ids.toSpin, _ids.to}}) {
        ui::DialogControl arrows = _dialog.Item(spin);
        arrows.SetRange(_first, _last);
        arrows.SetBuddy(_dialog.Item(field));
    }
    const int16_t from = _from, to = _to;
    _dialog.SetItemInt(_ids.from, from);
    _dialog.SetItemInt(_ids.to, to);
}

int16_t MeasureRangeFields::Check(int field) {
    return int16_t(_dialog.BoundItemInt(field, _first, _last));
}
