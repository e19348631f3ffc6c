#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>
#include <span>

class ZunaFont;

// Where a metronome mark stands: its distance from the staff and its
// horizontal position, stored as one 8-byte pair.
struct MetronomePosition {
    int32_t distance;
    int32_t horizontal;
};

// The values of a new TimeMeasurePref, in the order the record's constructor
// takes them.
struct TimeMeasurePrefValues {
    ZunaFont* font;      // time-signature digits
    ZunaFont* digitFont; // metronome-mark digits
    ZunaFont* noteFont;  // metronome-mark note
    uint8_t placement;
    int16_t hide;
    uint8_t style;
    uint8_t metronomePlacement;
    MetronomePosition metronomePosition;
    int16_t reference;
    int16_t referenceNote;
    int16_t referenceDots;
    int16_t tupletNumerator;   // stored sign-extended at 32 bits
    int16_t tupletDenominator; // stored sign-extended at 32 bits
};

#pragma pack(push, 2)

// Time signatures and metronome marks: their fonts, placement, style and
// offsets, and the time reference of the metronome mark. Apply sets the
// variables of time-signature insertion, the measure layout and the
// metronome-mark drawing and insertion (ScoreSymbolSettings), and the glyph
// table's time-signature settings. Record of 72 bytes; the metronome position
// lies at offsets that are not multiples of four.
class TimeMeasurePref : public ClassPreferences {
    PERSISTENT_OBJECT(TimeMeasurePref);

public:
    // The numerator and denominator offsets are not set by construction.
    explicit TimeMeasurePref(const TimeMeasurePrefValues& values);
    explicit TimeMeasurePref(RestoreTag tag) : ClassPreferences(tag) {}
    // The font references are dropped, not given back.
    ~TimeMeasurePref() override;

    // The values of a new document, with its fonts: the time-signature font
    // ("Brunatelo", 189), the metronome digits ("Times New Roman", 189) and
    // the metronome note ("Brunatelo", 294).
    static TimeMeasurePrefValues NewDocumentValues(ZunaFont* font, ZunaFont* digitFont, ZunaFont* noteFont);

    // The metronome placements: above the first staff, 35 (no button of the
    // options chooses it; stored, it is kept), above each staff, hidden.
    static constexpr uint8_t kMetronomeAboveFirst = 34;
    static constexpr uint8_t kMetronomeUnnamed = 35;
    static constexpr uint8_t kMetronomeAboveEach = 36;
    static constexpr uint8_t kMetronomeHidden = 37;
    // The dots of the reference note: a count of 0 to 4, which the options
    // store, or the code of a dot button, 106 to 109 for one to four dots,
    // which a new document holds.
    static constexpr int16_t kMostReferenceDots = 4;
    static constexpr int16_t kFirstDotButton = 106;
    static constexpr int16_t kLastDotButton = kFirstDotButton + kMostReferenceDots - 1;
    // The dots of a stored value in either form; 0 for any other value.
    static int16_t DotCountOf(int16_t stored);

    void Apply() override;
    // The bounded fields: the time-signature placement 1 to 4 and style 5 to
    // 10, the metronome placement 34 to 37, the reference note 0 to 8 (0 none),
    // the dots as a count 0 to 4 or as a dot button's code 106 to 109, and
    // tuplet parts of 1 to 32767 (the time reference divides by them, and a new
    // mark takes them as 16-bit numbers).
    std::span<const BoundedField> BoundedFields() const override;

    ZunaFont* GetFont() const { return _font; }
    void SetFont(ZunaFont* font) { StoreFont(PACKED_FIELD(_font), font); }
    ZunaFont* GetNoteFont() const { return _noteFont; }
    void SetNoteFont(ZunaFont* font) { StoreFont(PACKED_FIELD(_noteFont), font); }
    ZunaFont* GetDigitFont() const { return _digitFont; }
    void SetDigitFont(ZunaFont* font) { StoreFont(PACKED_FIELD(_digitFont), font); }
    uint8_t GetPlacement() const { return _placement; }
    void SetPlacement(int32_t placement) { Store(PACKED_FIELD(_placement), placement); }
    int16_t GetHide() const { return _hide; }
    void SetHide(int32_t hide) { Store(PACKED_FIELD(_hide), hide); }
    uint8_t GetStyle() const { return _style; }
    void SetStyle(int32_t style) { Store(PACKED_FIELD(_style), style); }
    uint8_t GetMetronomePlacement() const { return _metronomePlacement; }
    void SetMetronomePlacement(int32_t placement) { Store(PACKED_FIELD(_metronomePlacement), placement); }
    MetronomePosition GetMetronomePosition() const { return {_metronomeDistance, _metronomeHorizontal}; }
    void SetMetronomePosition(const MetronomePosition& position);
    int16_t GetReference() const { return _reference; }
    void SetReference(int32_t reference) { Store(PACKED_FIELD(_reference), reference); }
    int16_t GetReferenceNote() const { return _referenceNote; }
    void SetReferenceNote(int32_t note) { Store(PACKED_FIELD(_referenceNote), note); }
    int16_t GetReferenceDots() const { return _referenceDots; }
    void SetReferenceDots(int32_t dots) { Store(PACKED_FIELD(_referenceDots), dots); }
    int32_t GetTupletNumerator() const { return _tupletNumerator; }
    void SetTupletNumerator(int32_t numerator) { Store(PACKED_FIELD(_tupletNumerator), numerator); }
    int32_t GetTupletDenominator() const { return _tupletDenominator; }
    void SetTupletDenominator(int32_t denominator) { Store(PACKED_FIELD(_tupletDenominator), denominator); }
    int32_t GetNumeratorOffset() const { return _numeratorOffset; }
    void SetNumeratorOffset(int32_t offset) { Store(PACKED_FIELD(_numeratorOffset), offset); }
    int32_t GetDenominatorOffset() const { return _denominatorOffset; }
    void SetDenominatorOffset(int32_t offset) { Store(PACKED_FIELD(_denominatorOffset), offset); }

private:
    ZunaFont* _font;              // 24: time-signature digits
    ZunaFont* _noteFont;          // 28: metronome-mark note
    ZunaFont* _digitFont;         // 32: metronome-mark digits
    uint8_t _placement;           // 36: 1 every staff, 2 between staves, 4 top and bottom of systems
    uint8_t _reserved37;          // 37
    int16_t _hide;                // 38: 1 hides time signatures
    uint8_t _style;               // 40: 5 to 10
    uint8_t _metronomePlacement;  // 41: 34 above the first staff, 35, 36 above each, 37 hidden
    int32_t _metronomeDistance;   // 42: from the staff
    int32_t _metronomeHorizontal; // 46: horizontal position
    int16_t _reference;           // 50: 38 as the time signature, 39 custom
    int16_t _referenceNote;       // 52: note value button 1 to 8, 0 none
    int16_t _referenceDots;       // 54: a count 0 to 4, or dot button 106 to 109
    int32_t _tupletNumerator;     // 56
    int32_t _tupletDenominator;   // 60
    int32_t _numeratorOffset;     // 64
    int32_t _denominatorOffset;   // 68
};

#pragma pack(pop)

template <> struct RecordLayout<TimeMeasurePref> {
    using T = TimeMeasurePref;
    static_assert(sizeof(T) == 72);
    static_assert(offsetof(T, _font) == 24 && offsetof(T, _noteFont) == 28 && offsetof(T, _digitFont) == 32 &&
                  offsetof(T, _placement) == 36 && offsetof(T, _hide) == 38 && offsetof(T, _style) == 40 &&
                  offsetof(T, _metronomePlacement) == 41 && offsetof(T, _metronomeDistance) == 42 &&
                  offsetof(T, _metronomeHorizontal) == 46 && offsetof(T, _reference) == 50 &&
                  offsetof(T, _referenceNote) == 52 && offsetof(T, _referenceDots) == 54 &&
                  offsetof(T, _tupletNumerator) == 56 && offsetof(T, _tupletDenominator) == 60 &&
                  offsetof(T, _numeratorOffset) == 64 && offsetof(T, _denominatorOffset) == 68);
};
