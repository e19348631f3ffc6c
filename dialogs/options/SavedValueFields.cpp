/*
 * Builds the numeric rows of an option page and carries their values between the fields and the
 * record. AddRows describes the controls in the template, and the constructor then binds handlers
 * to the same control ids on the page. Edits go straight into the dialog's value array, and
 * SaveChanged compares that array with the copy taken at construction.
 */
#include "dialogs/options/SavedValueFields.h"

#include "dialogs/options/OptionDialog.h"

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
    // Grid rows count on from firstRow: with firstRow 2, the third value lands in row 4.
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

// The handlers capture this object and a row index, so it must stay at its address, and the value
// array alive, while the page can notify. _stored takes its length from _rows, which is declared
// and so initialised earlier.
SavedValueFields::SavedValueFields(ui::Dialog& page, Document* document, std::vector<SavedValue> rows,
                                   int32_t* values)
    : _page(page), _document(document), _rows(std::move(rows)), _values(values),
      _stored(values, values + _rows.size()) {
    for (size_t row = 0; row < _rows.size(); ++row) {
        const SavedValue& value = _rows[row];
        _page.SetNumberField(value.field, value.lower, value.upper, QString::fromUtf8(value.label));
        _page.OnNotify(value.field, ui::Notification::Changed, [this, row] {
            const SavedValue& v = _rows[row];
            const int typed = ui::DialogControl::LeadingInt(_page.ItemText(v.field).left(kSavedNumberLength));
            // A number below the range is kept as typed, since it may be unfinished: for 10 to 50,
            // typing 25 stores 2, then 25. Only a number above the upper bound is replaced, by
            // what BoundItemInt returns.
            _values[row] = typed;
            if (typed > v.upper) _values[row] = _page.BoundItemInt(v.field, v.lower, v.upper);
        });
        _page.OnNotify(value.resetButton, ui::Notification::Clicked, [this, row] {
            _values[row] = _rows[row].resetValue;
            _page.SetItemInt(_rows[row].field, _rows[row].resetValue);
        });
        OptionDialog::BindSaveButton(_page, value.saveButton, value.field);
    }
}

void SavedValueFields::Initialise() {
    for (size_t row = 0; row < _rows.size(); ++row)
        _page.SetItemInt(_rows[row].field, _values[row]);
}

// A value changed and then set back, say 12 to 15 to 12, equals its stored copy and is not
// written. Without a document nothing is written.
void SavedValueFields::SaveChanged() {
    for (size_t row = 0; row < _rows.size(); ++row)
        if (_values[row] != _stored[row] && _document) _rows[row].save(_document, _values[row]);
}
