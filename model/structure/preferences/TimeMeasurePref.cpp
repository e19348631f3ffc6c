/*
 * Keeps a document's time-signature and metronome-mark settings as a fixed-layout record and
 * copies them into shared drawing state. NewDocumentValues supplies the defaults, the constructor
 * copies them into the fields, and Apply carries the fields on to gScoreSymbols and the glyph
 * table. SetMetronomePosition stores into the record without calling Apply. The offset tables and
 * the list of bounded fields describe the same record from outside, so a change to the layout has
 * to be made in them too.
 */
#include "model/structure/preferences/TimeMeasurePref.h"

#include "model/marks/SignatureGlyphs.h"
#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"

namespace {
constexpr int32_t kTimeMeasurePrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24, 28, 32};
// Offsets and widths must match the header's layout. The single-byte fields at 36, 37, 40 and 41
// have no byte order and so no entry.
constexpr FieldSwap kTimeMeasurePrefSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                               Word32(24),
                                               Word32(28),
                                               Word32(32),
                                               Word16(38),
                                               Word32(42),
                                               Word32(46),
                                               Word16(50),
                                               Word16(52),
                                               Word16(54),
                                               Word32(56),
                                               Word32(60),
                                               Word32(64),
                                               Word32(68)};
} // namespace

PERSISTENT_CLASS(TimeMeasurePref, "TimeMeasurePref", TimeMeasurePrefCreator, kTimeMeasurePrefPointers,
                 kTimeMeasurePrefSwaps);

TimeMeasurePref::TimeMeasurePref(const TimeMeasurePrefValues& values) : ClassPreferences("TimeMeasurePref") {
    _font = values.font;
    _digitFont = values.digitFont;
    _noteFont = values.noteFont;
    _placement = values.placement;
    _hide = values.hide;
    _style = values.style;
    _metronomePlacement = values.metronomePlacement;
    _metronomeDistance = values.metronomePosition.distance;
    _metronomeHorizontal = values.metronomePosition.horizontal;
    _reference = values.reference;
    _referenceNote = values.referenceNote;
    _referenceDots = values.referenceDots;
    _tupletNumerator = values.tupletNumerator;
    _tupletDenominator = values.tupletDenominator;
}

TimeMeasurePref::~TimeMeasurePref() {
    ClearPointer(this, _font);
    ClearPointer(this, _noteFont);
    ClearPointer(this, _digitFont);
}

TimeMeasurePrefValues TimeMeasurePref::NewDocumentValues(ZunaFont* font, ZunaFont* digitFont,
                                                         ZunaFont* noteFont) {
    // The reference dots start as button code 106, which DotCountOf reads as one dot.
    return {font, digitFont, noteFont, 1, 0, 5, 34, {300, 300}, 38, 1, 106, 1, 1};
}

// Counts are tested first; the two ranges do not overlap, so the order cannot change a result. For
// example 3 stays 3, 107 gives 107 - 106 + 1 = 2, and 5, 110 or -1 give 0.
int16_t TimeMeasurePref::DotCountOf(int16_t stored) {
    if (stored >= 0 && stored <= kMostReferenceDots) return stored;
    if (stored >= kFirstDotButton && stored <= kLastDotButton) return int16_t(stored - kFirstDotButton + 1);
    return 0;
}

void TimeMeasurePref::SetMetronomePosition(const MetronomePosition& position) {
    Store(PACKED_FIELD(_metronomeDistance), position.distance);
    Store(PACKED_FIELD(_metronomeHorizontal), position.horizontal);
}

void TimeMeasurePref::Apply() {
    ScoreSymbolSettings& s = gScoreSymbols;
    s.metronomeDistance = _metronomeDistance;
    s.metronomeHorizontal = _metronomeHorizontal;
    s.metronomePlacement = _metronomePlacement;
    s.metronomeNoteFont = _noteFont;
    s.metronomeDigitFont = _digitFont;
    s.metronomeReference = _reference;
    s.metronomeReferenceNote = _referenceNote;
    // Handed on in its stored form, so a reader of this setting may meet a count or a button code
    // such as 106.
    s.metronomeReferenceDots = _referenceDots;
    s.metronomeTupletNumerator = _tupletNumerator;
    s.metronomeTupletDenominator = _tupletDenominator;
    s.timeSignaturePlacement = _placement;
    s.timeSignatureStyle = _style;
    // Only exactly 1 hides. The field is not among the bounded ones, so a stored 2 can occur and
    // comes out as 0, shown.
    s.timeSignaturesHidden = _hide == 1 ? 1 : 0;
    s.numeratorOffset = _numeratorOffset;
    s.denominatorOffset = _denominatorOffset;
    s.timeSignatureFont = _font;
    // Style and both offsets go to the glyph table as well as to the settings above; the two
    // copies must agree.
    SetTimeSignatureGlyphSettings({_style, _numeratorOffset, _denominatorOffset});
}

std::span<const BoundedField> TimeMeasurePref::BoundedFields() const {
    using R = TimeMeasurePref;
    // Static, because the returned span only points at the table and must outlive the call. The
    // dots carry two accepted ranges, one for each stored form.
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _placement, "time-signature placement", {1, 4}),
        BOUNDED_FIELD(R, _style, "time-signature style", {5, 10}),
        BOUNDED_FIELD(R, _metronomePlacement, "metronome placement",
                      {kMetronomeAboveFirst, kMetronomeHidden}),
        BOUNDED_FIELD(R, _referenceNote, "reference note value", {0, 8}),
        BOUNDED_FIELD(R, _referenceDots, "reference dots", {0, kMostReferenceDots},
                      {kFirstDotButton, kLastDotButton}),
        BOUNDED_FIELD(R, _tupletNumerator, "tuplet numerator", {1, INT16_MAX}),
        BOUNDED_FIELD(R, _tupletDenominator, "tuplet denominator", {1, INT16_MAX}),
    };
    return kFields;
}
