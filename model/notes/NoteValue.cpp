/*
 * Answers length, head and flag questions about note-value codes from one table, so a new value
 * needs one new row. An unknown code finds no row and yields false, 0 or null.
 */
#include "model/notes/NoteValue.h"

#include <cmath>

namespace {
struct ValueRow {
    uint8_t code;
    double wholes;
    const char* head;
    const char* flag;
};

// The two whole values share the length 1.0 and differ in their head word; a null flag marks the
// unflagged values.
const ValueRow kValues[] = {
    {NoteValue::kDoubleWhole, 1.0, "DoppioIntero", nullptr},
    {NoteValue::kWhole, 1.0, "Intero", nullptr},
    {NoteValue::kHalf, 0.5, "Meta", nullptr},
    {NoteValue::kQuarter, 0.25, "Quarto", nullptr},
    {8, 0.125, "Quarto", "8\xA1"},
    {16, 0.0625, "Quarto", "16\xA1"},
    {32, 0.03125, "Quarto", "32\xA1"},
    {64, 0.015625, "Quarto", "64\xA1"},
    {128, 0.0078125, "Quarto", "128\xA1"},
};

const ValueRow* RowOfInNoteValue(uint8_t code) {
    for (const ValueRow& row : kValues)
        if (row.code == code) return &row;
    return nullptr;
}
} // namespace

bool NoteValue::IsValid(uint8_t code) {
    return RowOfInNoteValue(code) != nullptr;
}

double NoteValue::BaseWholes(uint8_t code) {
    const ValueRow* row = RowOfInNoteValue(code);
    return row ? row->wholes : 0.0;
}

const char* NoteValue::HeadWord(uint8_t code) {
    const ValueRow* row = RowOfInNoteValue(code);
    return row ? row->head : nullptr;
}

const char* NoteValue::FlagWord(uint8_t code) {
    const ValueRow* row = RowOfInNoteValue(code);
    return row ? row->flag : nullptr;
}

double NoteValue::Duration(uint8_t code, int dots, double tupletFactor) {
    // Each dot adds half of the previous addition: two dots give 2 - 1/4 = 1.75, so a
    // double-dotted quarter at factor 1000 lasts 437.5. Zero or negative counts mean undotted.
    double dotted = dots > 0 ? 2.0 - 1.0 / std::ldexp(1.0, dots) : 1.0;
    return BaseWholes(code) * dotted * tupletFactor;
}
