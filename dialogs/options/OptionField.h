#pragma once

#include <QString>

#include <cstdint>

// A numeric field of an option dialog: its control, the words that name it in
// a refusal, the values the record and the layout can take, the value its
// "Rétablir" button puts back, and its two buttons (0 for none). A value is
// read whole from the field's text: an empty field, or anything else that is
// not a number within the bounds, is refused, so that no value outside them
// ever reaches a record (no step of 0, no 16-bit wrap).
struct OptionField {
    int id;
    const char* label;
    int32_t lower;
    int32_t upper;
    int32_t reset;
    int resetButton = 0;
    int saveButton = 0;

    // The number the text holds when it lies within the bounds.
    bool Parse(const QString& text, int32_t& value) const;
    // The refusal shown for a value outside the bounds.
    QString RangeMessage() const;
};
