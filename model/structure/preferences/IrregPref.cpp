/*
 * Stores the tuplet look and ratio of a document, and hands the look to the drawing code through
 * gNoteSymbols.
 */
#include "model/structure/preferences/IrregPref.h"

#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/NoteSymbolSettings.h"

namespace {
// Offset 24 is the font pointer; it appears in the swap list too, as a 32-bit word.
constexpr int32_t kIrregPrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24};
// The offsets 30 and 34 are right although not multiples of four, because the record is packed to
// two bytes. The one-byte fields at 28, 38, 39 and 44 have no entry.
constexpr FieldSwap kIrregPrefSwaps[] = {
    CLASS_PREFERENCES_SWAPS, Word32(24), Word32(30), Word32(34), Word16(40), Word16(42)};
} // namespace

PERSISTENT_CLASS(IrregPref, "IrregPref", IrregPrefCreator, kIrregPrefPointers, kIrregPrefSwaps);

IrregPref::IrregPref(const IrregPrefValues& values) : ClassPreferences("IrregPref") {
    _font = values.font;
    _bracketShape = values.bracketShape;
    _verticalOffset = values.verticalOffset;
    _horizontalOffset = values.horizontalOffset;
    _numberFormat = values.numberFormat;
    _bracketEnd = values.bracketEnd;
    _optionFlag = values.optionFlag;
    _ratioNotes = values.ratioNotes;
    _ratioTime = values.ratioTime;
}

IrregPrefValues IrregPref::NewDocumentValues(ZunaFont* font) {
    // By position: shape 0, both offsets 0, number format 0, bracket end 2 (hooked), option flag
    // 1, and the ratio 3 in the time of 2.
    return {font, 0, 0, 0, 0, 2, 1, 3, 2};
}

// The ratio and the option flag are not copied; their readers take them from the record.
void IrregPref::Apply() {
    gNoteSymbols.tupletFont = _font;
    gNoteSymbols.tupletBracketShape = _bracketShape;
    gNoteSymbols.tupletNumberFormat = _numberFormat;
    gNoteSymbols.tupletVerticalOffset = _verticalOffset;
    gNoteSymbols.tupletHorizontalOffset = _horizontalOffset;
    gNoteSymbols.tupletBracketEnd = _bracketEnd;
}

std::span<const BoundedField> IrregPref::BoundedFields() const {
    using R = IrregPref;
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _bracketShape, "bracket shape", {0, kBracketShapes - 1}),
        BOUNDED_FIELD(R, _numberFormat, "number format", {0, 1}),
        BOUNDED_FIELD(R, _bracketEnd, "bracket end", {1, 2}),
        BOUNDED_FIELD(R, _ratioNotes, "ratio notes", {1, INT16_MAX}),
        BOUNDED_FIELD(R, _ratioTime, "ratio time", {1, INT16_MAX}),
    };
    return kFields;
}
