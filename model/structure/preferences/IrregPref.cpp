#include "model/structure/preferences/IrregPref.h"

#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/PreferenceChecks.h"

namespace {
constexpr int32_t kIrregPrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24};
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
    return {font, 0, 0, 0, 0, 2, 1, 3, 2};
}

void IrregPref::Apply() {
    gNoteSymbols.tupletFont = _font;
    gNoteSymbols.tupletBracketShape = _bracketShape;
    gNoteSymbols.tupletNumberFormat = _numberFormat;
    gNoteSymbols.tupletVerticalOffset = _verticalOffset;
    gNoteSymbols.tupletHorizontalOffset = _horizontalOffset;
    gNoteSymbols.tupletBracketEnd = _bracketEnd;
}

bool IrregPref::IsValid() const {
    return _bracketShape < kBracketShapes && _numberFormat <= 1 && Within(_bracketEnd, 1, 2) &&
           _ratioNotes >= 1 && _ratioTime >= 1;
}
