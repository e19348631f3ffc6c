/*
 * Keeps the bar-number, barline and key-signature choices of a document in one record.
 * NewDocumentValues supplies the start values, which the constructor copies field by field, while
 * a restored record has its frame and step checked through BoundedFields. Apply then publishes the
 * drawing part of the record in gMeasureDrawing and gFirstMeasureNumber, which are shared by all
 * documents and so reflect the record applied last.
 */
#include "model/structure/preferences/MeasurePreferences.h"

#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/ProgramSettings.h"

namespace {
constexpr int32_t kMeasurePreferencesPointers[] = {CLASS_PREFERENCES_POINTERS, 24};
// The jumps from 24 to 30 and from 48 to 54 pass over the 32-bit words and the one-byte fields at
// 28, 29, 52 and 53, which need no swap. A field that changes its offset or width needs its entry
// changed too.
constexpr FieldSwap kMeasurePreferencesSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                                  Word32(24),
                                                  Word16(30),
                                                  Word16(32),
                                                  Word16(34),
                                                  Word16(36),
                                                  Word16(38),
                                                  Word16(40),
                                                  Word16(42),
                                                  Word32(44),
                                                  Word32(48),
                                                  Word16(54),
                                                  Word16(56),
                                                  Word16(58),
                                                  Word16(60),
                                                  Word16(62)};
} // namespace

PERSISTENT_CLASS(MeasurePreferences, "MeasurePreferences", MeasurePreferencesCreator,
                 kMeasurePreferencesPointers, kMeasurePreferencesSwaps);

MeasurePreferences::MeasurePreferences(const MeasurePreferencesValues& values)
    : ClassPreferences("MeasurePreferences") {
    _font = values.font;
    _numberingMode = values.numberingMode;
    _frame = values.frame;
    _startChoice = values.startChoice;
    _firstNumbered = values.firstNumbered;
    _firstMeasureNumber = values.firstMeasureNumber;
    _numberingStep = values.numberingStep;
    _thinBarlineWidth = values.thinBarlineWidth;
    _thickBarlineWidth = values.thickBarlineWidth;
    _doubleBarlineGap = values.doubleBarlineGap;
    // This and the distance below widen from 16 to 32 bits with their sign kept, so an offset of
    // -20 stays -20.
    _numberXOffset = values.numberXOffset;
    _numberDistance = values.numberDistance;
    _alignment = values.alignment;
    _keyTranspose = values.keyTranspose;
    _keyDirection = values.keyDirection;
    _keyStaves = values.keyStaves;
    _keyMode = values.keyMode;
    _barlineFormat = values.barlineFormat;
}

MeasurePreferencesValues MeasurePreferences::NewDocumentValues(ZunaFont* font) {
    int8_t mode = GetPrefBarNumbersOn() != 0 ? kNumberEveryN : kNumbersHidden;
    // Read by position, with the start choice before the first numbered measure, the reverse of
    // their order in the record: 35 is the choice and 2 the measure. With first number 1 and step
    // 1, numbering thus begins at measure 2. Thin and thick barlines are 1 and 42 wide, and the
    // numbers stand 300 above the staff.
    return {font, mode, 1, 35, 2, 1, 1, 1, 42, 40, 0, 300, 1, 1, 1, 4, 5, 7};
}

// The key-signature choices and the barline format stay in the record, as the measure drawing has
// no variables for them.
void MeasurePreferences::Apply() {
    gMeasureDrawing.numberFont = _font;
    gMeasureDrawing.numberingMode = _numberingMode;
    gMeasureDrawing.frame = _frame;
    gMeasureDrawing.digitHeight = 0; // measured again in the font just applied
    gMeasureDrawing.startChoice = _startChoice;
    gMeasureDrawing.firstNumberedMeasure = _firstNumbered;
    gMeasureDrawing.numberingBase = _firstMeasureNumber;
    gMeasureDrawing.numberingStep = _numberingStep;
    gMeasureDrawing.thinBarlineWidth = _thinBarlineWidth;
    gMeasureDrawing.thickBarlineWidth = _thickBarlineWidth;
    gMeasureDrawing.doubleBarlineGap = _doubleBarlineGap;
    gMeasureDrawing.numberXOffset = _numberXOffset;
    gMeasureDrawing.numberDistance = _numberDistance;
    gMeasureDrawing.alignment = _alignment;
    // Same value as numberingBase above. Both must be set together, or the numbers drawn and those
    // used by the editing commands would differ.
    gFirstMeasureNumber = _firstMeasureNumber;
}

std::span<const BoundedField> MeasurePreferences::BoundedFields() const {
    using R = MeasurePreferences;
    // The numbering mode needs no limits here, because the drawing treats any value other than 4
    // and 5 as no numbers. The table is static since the returned span refers to it.
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _frame, "frame", {1, 3}),
        BOUNDED_FIELD(R, _numberingStep, "numbering step", {1, INT16_MAX}),
    };
    return kFields;
}
