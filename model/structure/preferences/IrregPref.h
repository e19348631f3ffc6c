#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

class ZunaFont;

// The values of a new IrregPref, in the order the record's constructor takes them.
struct IrregPrefValues {
    ZunaFont* font;
    uint8_t bracketShape;
    int32_t verticalOffset;
    int32_t horizontalOffset;
    uint8_t numberFormat;
    uint8_t bracketEnd;
    uint8_t optionFlag;
    int16_t ratioNotes;
    int16_t ratioTime;
};

#pragma pack(push, 2)

// The look of tuplet brackets and numbers, and the last tuplet ratio. Apply
// sets the variables of the tuplet drawing (NoteSymbolSettings); the tuplets
// command reads the ratio from the record. Record of 46 bytes; the two 32-bit
// offsets lie at offsets that are not multiples of four.
class IrregPref : public ClassPreferences {
    PERSISTENT_OBJECT(IrregPref);

public:
    static constexpr uint8_t kBracketShapes = 5;

    explicit IrregPref(const IrregPrefValues& values);
    explicit IrregPref(RestoreTag tag) : ClassPreferences(tag) {}
    // The font reference is dropped, not given back.
    ~IrregPref() override { ClearPointer(this, _font); }

    // The values of a new document, with its number font ("Courier New", 189).
    static IrregPrefValues NewDocumentValues(ZunaFont* font);

    void Apply() override;
    // The bounded fields: a bracket shape the drawing does not have, a number
    // format other than 0 or 1, a bracket end other than 1 or 2, or a ratio
    // part below 1 (the tuplets command divides by it) is refused on loading.
    std::span<const BoundedField> BoundedFields() const override;

    ZunaFont* GetFont() const { return _font; }
    void SetFont(ZunaFont* font) { ReplaceFontGuarded(PACKED_FIELD(_font), font); }
    uint8_t GetBracketShape() const { return _bracketShape; }
    void SetBracketShape(int32_t shape) { Store(PACKED_FIELD(_bracketShape), shape); }
    int32_t GetVerticalOffset() const { return _verticalOffset; }
    void SetVerticalOffset(int32_t offset) { Store(PACKED_FIELD(_verticalOffset), offset); }
    int32_t GetHorizontalOffset() const { return _horizontalOffset; }
    void SetHorizontalOffset(int32_t offset) { Store(PACKED_FIELD(_horizontalOffset), offset); }
    uint8_t GetNumberFormat() const { return _numberFormat; }
    void SetNumberFormat(int32_t format) { Store(PACKED_FIELD(_numberFormat), format); }
    uint8_t GetBracketEnd() const { return _bracketEnd; }
    void SetBracketEnd(int32_t end) { Store(PACKED_FIELD(_bracketEnd), end); }
    int16_t GetRatioNotes() const { return _ratioNotes; }
    void SetRatioNotes(int32_t notes) { Store(PACKED_FIELD(_ratioNotes), notes); }
    int16_t GetRatioTime() const { return _ratioTime; }
    void SetRatioTime(int32_t time) { Store(PACKED_FIELD(_ratioTime), time); }
    uint8_t GetOptionFlag() const { return _optionFlag; }
    void SetOptionFlag(int32_t flag) { Store(PACKED_FIELD(_optionFlag), flag); }

private:
    ZunaFont* _font;           // 24: tuplet numbers
    uint8_t _bracketShape;     // 28: 0 to 4
    uint8_t _reserved29;       // 29
    int32_t _verticalOffset;   // 30: of the number
    int32_t _horizontalOffset; // 34: of the number
    uint8_t _numberFormat;     // 38: 0 "%d", 1 "%d:%d"
    uint8_t _bracketEnd;       // 39: 1 plain, 2 hooked on the last note
    int16_t _ratioNotes;       // 40
    int16_t _ratioTime;        // 42: in the time of
    uint8_t _optionFlag;       // 44: read only by the part extraction
    uint8_t _reserved45;       // 45
};

#pragma pack(pop)

template <> struct RecordLayout<IrregPref> {
    using I = IrregPref;
    static_assert(sizeof(I) == 46);
    static_assert(offsetof(I, _font) == 24 && offsetof(I, _bracketShape) == 28 &&
                  offsetof(I, _verticalOffset) == 30 && offsetof(I, _horizontalOffset) == 34 &&
                  offsetof(I, _numberFormat) == 38 && offsetof(I, _bracketEnd) == 39 &&
                  offsetof(I, _ratioNotes) == 40 && offsetof(I, _ratioTime) == 42 &&
                  offsetof(I, _optionFlag) == 44 && offsetof(I, _reserved45) == 45);
};
