#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

class ZunaFont;

// The values of a new MeasurePreferences, in the order the record's
// constructor stores them.
struct MeasurePreferencesValues {
    ZunaFont* font;
    int8_t numberingMode;
    int8_t frame;
    int16_t startChoice;
    int16_t firstNumbered;
    int16_t firstMeasureNumber;
    int16_t numberingStep;
    int16_t thinBarlineWidth;
    int16_t thickBarlineWidth;
    int16_t doubleBarlineGap;
    int16_t numberXOffset;  // stored sign-extended at 32 bits
    int16_t numberDistance; // stored sign-extended at 32 bits
    int8_t alignment;
    int16_t keyTranspose;
    int16_t keyDirection;
    int16_t keyStaves;
    int16_t keyMode;
    int16_t barlineFormat;
};

#pragma pack(push, 2)

// The measure preferences of a document: the bar-number settings (font,
// numbering mode, frame, start, step, offsets), the barline widths and the
// remembered choices of the key-signature and bar-line commands. Apply sets
// the class-wide settings of the measure drawing (MeasureDrawingSettings).
// Record of 64 bytes.
class MeasurePreferences : public ClassPreferences {
    PERSISTENT_OBJECT(MeasurePreferences);

public:
    // Numbering modes.
    static constexpr int8_t kNumberEveryN = 4;
    static constexpr int8_t kNumberEverySystem = 5;
    static constexpr int8_t kNumbersHidden = 6;

    explicit MeasurePreferences(const MeasurePreferencesValues& values);
    explicit MeasurePreferences(RestoreTag tag) : ClassPreferences(tag) {}
    // The font reference is dropped, not given back.
    ~MeasurePreferences() override { ClearPointer(this, _font); }

    // The values of a new document, with its bar-number font ("Courier New",
    // 189): numbers every measure when the program-wide setting for bar
    // numbers in new documents is on, hidden otherwise.
    static MeasurePreferencesValues NewDocumentValues(ZunaFont* font);

    void Apply() override;
    // The bounded fields: a step below 1 (the drawing divides by it) or a frame
    // outside 1 to 3 (the drawing knows no other) is refused on loading.
    std::span<const BoundedField> BoundedFields() const override;

    ZunaFont* GetFont() const { return _font; }
    void SetFont(ZunaFont* font) { ReplaceFontGuarded(PACKED_FIELD(_font), font); }
    int8_t GetNumberingMode() const { return _numberingMode; }
    void SetNumberingMode(int32_t mode) { Store(PACKED_FIELD(_numberingMode), mode); }
    int8_t GetFrame() const { return _frame; }
    void SetFrame(int32_t frame) { Store(PACKED_FIELD(_frame), frame); }
    int16_t GetFirstNumbered() const { return _firstNumbered; }
    void SetFirstNumbered(int32_t measure) { Store(PACKED_FIELD(_firstNumbered), measure); }
    int16_t GetStartChoice() const { return _startChoice; }
    void SetStartChoice(int32_t choice) { Store(PACKED_FIELD(_startChoice), choice); }
    int16_t GetFirstMeasureNumber() const { return _firstMeasureNumber; }
    void SetFirstMeasureNumber(int32_t number) { Store(PACKED_FIELD(_firstMeasureNumber), number); }
    int16_t GetNumberingStep() const { return _numberingStep; }
    void SetNumberingStep(int32_t step) { Store(PACKED_FIELD(_numberingStep), step); }
    int16_t GetThinBarlineWidth() const { return _thinBarlineWidth; }
    int16_t GetThickBarlineWidth() const { return _thickBarlineWidth; }
    int16_t GetDoubleBarlineGap() const { return _doubleBarlineGap; }
    int32_t GetNumberXOffset() const { return _numberXOffset; }
    void SetNumberXOffset(int32_t offset) { Store(PACKED_FIELD(_numberXOffset), offset); }
    int32_t GetNumberDistance() const { return _numberDistance; }
    void SetNumberDistance(int32_t distance) { Store(PACKED_FIELD(_numberDistance), distance); }
    int8_t GetAlignment() const { return _alignment; }
    void SetAlignment(int32_t alignment) { Store(PACKED_FIELD(_alignment), alignment); }
    int16_t GetKeyTranspose() const { return _keyTranspose; }
    void SetKeyTranspose(int32_t transpose) { Store(PACKED_FIELD(_keyTranspose), transpose); }
    int16_t GetKeyDirection() const { return _keyDirection; }
    void SetKeyDirection(int32_t direction) { Store(PACKED_FIELD(_keyDirection), direction); }
    int16_t GetKeyStaves() const { return _keyStaves; }
    void SetKeyStaves(int32_t staves) { Store(PACKED_FIELD(_keyStaves), staves); }
    int16_t GetKeyMode() const { return _keyMode; }
    void SetKeyMode(int32_t mode) { Store(PACKED_FIELD(_keyMode), mode); }
    int16_t GetBarlineFormat() const { return _barlineFormat; }
    void SetBarlineFormat(int32_t format) { Store(PACKED_FIELD(_barlineFormat), format); }

private:
    ZunaFont* _font;             // 24: bar-number font
    int8_t _numberingMode;       // 28
    int8_t _frame;               // 29: 1 none, 2 circled, 3 boxed
    int16_t _firstNumbered;      // 30: first measure that shows its number
    int16_t _startChoice;        // 32: 35 from a measure, 36 from the first
    int16_t _firstMeasureNumber; // 34: the number of the first measure
    int16_t _numberingStep;      // 36
    int16_t _thinBarlineWidth;   // 38: no setter
    int16_t _thickBarlineWidth;  // 40: no setter
    int16_t _doubleBarlineGap;   // 42: no setter
    int32_t _numberXOffset;      // 44
    int32_t _numberDistance;     // 48
    int8_t _alignment;           // 52: 0 from the barline, 1 centred
    uint8_t _reserved53;         // 53
    int16_t _keyTranspose;       // 54: 0 or 1
    int16_t _keyDirection;       // 56: 1 up, 2 down
    int16_t _keyStaves;          // 58: 1 selected staves, 2 all
    int16_t _keyMode;            // 60: 5 major, 6 minor
    int16_t _barlineFormat;      // 62
};

#pragma pack(pop)

template <> struct RecordLayout<MeasurePreferences> {
    using M = MeasurePreferences;
    static_assert(sizeof(M) == 64);
    static_assert(offsetof(M, _font) == 24 && offsetof(M, _numberingMode) == 28 &&
                  offsetof(M, _frame) == 29 && offsetof(M, _firstNumbered) == 30 &&
                  offsetof(M, _startChoice) == 32 && offsetof(M, _firstMeasureNumber) == 34 &&
                  offsetof(M, _numberingStep) == 36 && offsetof(M, _thinBarlineWidth) == 38 &&
                  offsetof(M, _thickBarlineWidth) == 40 && offsetof(M, _doubleBarlineGap) == 42 &&
                  offsetof(M, _numberXOffset) == 44 && offsetof(M, _numberDistance) == 48 &&
                  offsetof(M, _alignment) == 52 && offsetof(M, _reserved53) == 53 &&
                  offsetof(M, _keyTranspose) == 54 && offsetof(M, _keyDirection) == 56 &&
                  offsetof(M, _keyStaves) == 58 && offsetof(M, _keyMode) == 60 &&
                  offsetof(M, _barlineFormat) == 62);
};
