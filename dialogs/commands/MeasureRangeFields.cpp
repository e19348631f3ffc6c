#include "dialogs/commands/MeasureRangeFields.h"

#include "edit/SelectedMeasureRange.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cstdint>
#include <utility>

MeasureRangeFields::MeasureRangeFields(ui::Dialog& dialog, Document* document) : _dialog(dialog) {
    _first = DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetFirstMeasureNumber();
    // A document without measures keeps one number, its first, in the fields;
    // measure numbers are 16-bit.
    _last = std::clamp(LastMeasureNumber(document), _first, int32_t(INT16_MAX));
    int32_t first = 0, last = 0;
    GetSelectedMeasureRange(first, last);
    if (first == 0 && last == 0) first = last = _first;
    _from = int16_t(std::clamp(first, _first, _last));
    _to = int16_t(std::clamp(last, _first, _last));
    dialog.OnNotify(kFromField, ui::Notification::Changed, [this] { _from = Check(kFromField); });
    dialog.OnNotify(kToField, ui::Notification::Changed, [this] { _to = Check(kToField); });
}

void MeasureRangeFields::Initialise() {
    // The arrows run over the document's numbers, the range the fields keep.
    for (auto [spin, field] : {std::pair{kFromSpin, kFromField}, std::pair{kToSpin, kToField}}) {
        ui::DialogControl arrows = _dialog.Item(spin);
        arrows.SetRange(_first, _last);
        arrows.SetBuddy(_dialog.Item(field));
    }
    const int16_t from = _from, to = _to;
    _dialog.SetItemInt(kFromField, from);
    _dialog.SetItemInt(kToField, to);
}

int16_t MeasureRangeFields::Check(int field) {
    return int16_t(_dialog.BoundItemInt(field, _first, _last));
}
