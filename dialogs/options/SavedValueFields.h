#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>
#include <vector>

class Document;

// One numeric value of an option dialog as a row: its label, a field that
// takes digits only, a "Rétablir" button that puts the value's fixed default
// into the field, and an "Enregistrer" button that writes the value at once
// into the document's preference record, inside the edit step that the
// dialog's command holds open. Only "Enregistrer" changes the record.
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

// The rows of SavedValue of one page, bound to the dialog's values. A number
// above the range is brought back at once, with a beep; one below it (an
// emptied field among them) when the field loses the focus, when the value is
// saved and when the dialog ends with OK, with a beep too, so that a value
// out of range never reaches the record.
class SavedValueFields {
public:
    // The rows' controls in the page's template, from the given grid row on.
    static void AddRows(ui::DialogTemplate& pageTemplate, const std::vector<SavedValue>& rows,
                        int firstRow = 0);

    // `values` holds one value per row, in row order, owned by the dialog.
    SavedValueFields(ui::Dialog& page, Document* document, std::vector<SavedValue> rows, int32_t* values);

    // Writes the values into the fields.
    void Initialise();
    // Brings every value below its range up to it, in its field too.
    void BoundAll();

private:
    void BoundBelow(size_t row);

    ui::Dialog& _page;
    Document* _document;
    std::vector<SavedValue> _rows;
    int32_t* _values;
};
