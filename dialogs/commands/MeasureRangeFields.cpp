/*
 * Lays out the two measure-number fields of a dialog, works out the range they start with and
 * keeps the typed numbers within the document's limits. The constructor stores the limits and
 * subscribes to both fields; Initialise then sets up the spins and writes the starting numbers. On
 * a change, the checked number is stored before the owner's callback runs, so the callback reads
 * current values from the getters.
 */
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
    // If no control has the box's id, the row goes to the front of the template.
    auto at =
        std::find_if(all.begin(), all.end(), [box](const ui::ControlTemplate& c) { return c.id == box; });
    all.insert(at == all.end() ? all.begin() : at + 1, controls.begin(), controls.end());
}

MeasureRangeFields::Limits MeasureRangeFields::LimitsOf(Document* document, HeldValue held) {
    Limits limits{};
    limits.first = DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetFirstMeasureNumber();
    // A document without measures keeps one number, its first, in the fields;
    // measure numbers are 16-bit.
    limits.last = std::clamp(LastMeasureNumber(document), limits.first, int32_t(INT16_MAX));
    int32_t first = 0, last = 0;
    GetSelectedMeasureRange(first, last, &limits.selected);
    if (first == 0 && last == 0) first = last = limits.first;
    // A selected run keeps its own end. With limits 1 to 40, no selection and both numbers left at
    // zero, first becomes 1; a held run ending at 12 then gives 1 to 12, and an end of 60 would be
    // cut to 40.
    if (!limits.selected) last = HeldRunEnd(document, first, held);
    limits.from = int16_t(std::clamp(first, limits.first, limits.last));
    limits.to = int16_t(std::clamp(last, limits.first, limits.last));
    return limits;
}

MeasureRangeFields::MeasureRangeFields(ui::Dialog& dialog, Document* document, Ids ids, HeldValue held)
    : _dialog(dialog), _ids(ids) {
    const Limits limits = LimitsOf(document, held);
    _first = limits.first;
    _last = limits.last;
    _from = limits.from;
    _to = limits.to;
    dialog.SetNumberField(_ids.from, _first, _last, QString::fromUtf8("De la mesure"));
    dialog.SetNumberField(_ids.to, _first, _last, QString::fromUtf8("à la mesure"));
    // Both handlers capture this, so the object must stay at its address for as long as the dialog
    // can send notifications.
    dialog.OnNotify(_ids.from, ui::Notification::Changed, [this] {
        _from = Check(_ids.from);
        if (_changed) _changed();
    });
    dialog.OnNotify(_ids.to, ui::Notification::Changed, [this] {
        _to = Check(_ids.to);
        if (_changed) _changed();
    });
}

void MeasureRangeFields::Initialise() {
    // The arrows run over the document's numbers, the range the fields keep.
    for (auto [spin, field] : {std::pair{_ids.fromSpin, _ids.from}, std::pair{_ids.toSpin, _ids.to}}) {
        ui::DialogControl arrows = _dialog.Item(spin);
        arrows.SetRange(_first, _last);
        arrows.SetBuddy(_dialog.Item(field));
    }
    // Both numbers are copied before the first write, because a write that raises Changed stores a
    // checked number back into the members.
    const int16_t from = _from, to = _to;
    _dialog.SetItemInt(_ids.from, from);
    _dialog.SetItemInt(_ids.to, to);
}

// The constructor's limits end at INT16_MAX at most, so a number bounded by them does not overflow
// the cast upwards.
int16_t MeasureRangeFields::Check(int field) {
    return int16_t(_dialog.BoundItemInt(field, _first, _last));
}
