#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>
#include <vector>

class Document;

// One numeric value of an option dialog as a row: its label, a field that
// takes digits only, a "Rétablir" button that puts the value's fixed default
// into the field, and an "Enregistrer" button that checks the field as every
// option dialog's does (OptionDialog::BindSaveButton). OK writes every value
// the fields show that the record does not hold yet, inside the edit step that
// the dialog's command holds open; Cancel writes nothing.
struct SavedValue {
    int field;
    int resetButton;
    int saveButton;
    const char* label;
    int32_t resetValue;
    int32_t lower;
    int32_t upper;
    // Writes the value into the record of the document (the setter touches it first).
    void (*save)(Document* document, int32_t value);
};

// The rows of SavedValue of one page, bound to the dialog's values. Each field
// is a number field of the page (ui::Dialog::SetNumberField): a number above
// the range is brought back at once, with a beep; an emptied field or one
// below the range is refused with a beep and the field's bounds when the
// focus leaves it, when "Enregistrer" checks it and when the dialog is
// confirmed, so that a value out of range never reaches the record. A value
// stored outside the range is shown and kept while its field is not changed.
class SavedValueFields {
public:
    // The rows' controls in the page's template, from the given grid row on.
    static void AddRows(ui::DialogTemplate& pageTemplate, const std::vector<SavedValue>& rows,
                        int firstRow = 0);

    // `values` holds one value per row, in row order, owned by the dialog.
    SavedValueFields(ui::Dialog& page, Document* document, std::vector<SavedValue> rows, int32_t* values);

    // Writes the values into the fields.
    void Initialise();
    // Writes into the record every value that differs from the one it held
    // when the dialog opened: what OK stores.
    void SaveChanged();

private:
    ui::Dialog& _page;
    Document* _document;
    std::vector<SavedValue> _rows;
    int32_t* _values;
    // The value the record held when the dialog opened, row by row.
    std::vector<int32_t> _stored;
};
