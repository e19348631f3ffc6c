#include "dialogs/options/SavedValueFields.h"

#include <algorithm>

namespace {

using ui::ControlKind;

// Width of a numeric field, dialog units.
constexpr int kSavedFieldWidth = 36;
// The longest text a numeric field is read from.
constexpr int kSavedNumberLength = 19;

} // namespace

void SavedValueFields::AddRows(ui::DialogTemplate& pageTemplate, const std::vector<SavedValue>& rows,
                               int firstRow) {
    int row = firstRow;
    for (const SavedValue& value : rows) {
        pageTemplate.controls.push_back({.kind = ControlKind::Static, .text = value.label, .cell = {row, 0}});
        pageTemplate.controls.push_back({.id = value.field,
                                         .kind = ControlKind::Edit,
                                         .rect = {0, 0, kSavedFieldWidth, 0},
                                         .style = ui::kDigitsOnly,
                                         .cell = {row, 1}});
        pageTemplate.controls.push_back(
            {.id = value.resetButton, .kind = ControlKind::Button, .text = "Rétablir", .cell = {row, 2}});
        pageTemplate.controls.push_back(
            {.id = value.saveButton, .kind = ControlKind::Button, .text = "Enregistrer", .cell = {row, 3}});
        ++row;
    }
}

SavedValueFields::SavedValueFields(ui::Dialog& page, Document* document, std::vector<SavedValue> rows,
                                   int32_t* values)
    : _page(page), _document(document), _rows(std::move(rows)), _values(values) {
    for (size_t row = 0; row < _rows.size(); ++row) {
        const SavedValue& value = _rows[row];
        _page.OnNotify(value.field, ui::Notification::Changed, [this, row] {
            const SavedValue& v = _rows[row];
            const int typed = ui::DialogControl::LeadingInt(_page.ItemText(v.field).left(kSavedNumberLength));
            _values[row] = typed;
            if (typed > v.upper) _values[row] = _page.BoundItemInt(v.field, v.lower, v.upper);
        });
        _page.OnNotify(value.field, ui::Notification::FocusLost, [this, row] { BoundBelow(row); });
        _page.OnNotify(value.resetButton, ui::Notification::Clicked, [this, row] {
            _values[row] = _rows[row].resetValue;
            _page.SetItemInt(_rows[row].field, _rows[row].resetValue);
        });
        _page.OnNotify(value.saveButton, ui::Notification::Clicked, [this, row] {
            BoundBelow(row);
            if (_document) _rows[row].save(_document, _values[row]);
        });
    }
}

void SavedValueFields::Initialise() {
    for (size_t row = 0; row < _rows.size(); ++row)
        _page.SetItemInt(_rows[row].field, _values[row]);
}

void SavedValueFields::BoundAll() {
    for (size_t row = 0; row < _rows.size(); ++row)
        BoundBelow(row);
}

void SavedValueFields::BoundBelow(size_t row) {
    const SavedValue& value = _rows[row];
    if (_values[row] >= value.lower && _values[row] <= value.upper) return;
    _values[row] = std::clamp(_values[row], value.lower, value.upper);
    _page.Beep();
    _page.SetItemInt(value.field, _values[row]);
}
