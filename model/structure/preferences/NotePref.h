#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

class Document;
class ZunaFont;

// The values of a new NotePref, in the order the record's constructor takes
// them.
struct NotePrefValues {
    int16_t velocityMode;
    int16_t velocityValue;
    int16_t velocityStart;
    int16_t velocityEnd;
    uint8_t spaceAllStaves;
    int16_t spacingMode;
    int16_t binaryBeamGrouping;
    int16_t ternaryBeamGrouping;
    int16_t compoundBeamGrouping;
    int16_t fiveEightBeamGrouping;
    int16_t sevenEightBeamGrouping;
    int16_t reserved50;
    int16_t subgroupBeamType;
    int16_t subgroupCompletion;
    int16_t reserved56;
    int16_t singleNoteBeam;
    int32_t reserved60;
    uint8_t lengthenBeams;
    uint8_t subgroupStemsOnRests;
    ZunaFont* headFont;
    uint8_t headCharacter;
    int32_t headSize;
    int32_t stemHeight;
    int32_t accidentalNoteGap;
    int32_t dotNoteGap;
    int32_t accidentalGap;
    int16_t accidentalScope;
};

#pragma pack(push, 2)

// The note preferences of a document: the note-head font, character and size,
// the stem height, the gaps of accidentals and dots, the automatic-beaming
// groupings by meter, the completion rules of beam sub-groups, the scope of
// accidentals, the automatic spacing and beaming switches, and the remembered
// values of the velocity and spacing commands. Apply sets the note-layout
// variables (NoteLayoutSettings); the velocity, spacing, grouping and
// sub-group fields are read from the record by their users. Record of 94 bytes.
class NotePref : public ClassPreferences {
    PERSISTENT_OBJECT(NotePref);

public:
    // Automatic-beaming groupings, by meter.
    static constexpr int16_t kBinaryFirst = 5, kBinaryLast = 7;
    static constexpr int16_t kTernaryFirst = 8, kTernaryLast = 9;
    static constexpr int16_t kCompoundFirst = 10, kCompoundLast = 12;
    static constexpr int16_t kFiveEightFirst = 13, kFiveEightLast = 15;
    static constexpr int16_t kSevenEightFirst = 16, kSevenEightLast = 18;
    // Sub-group completion: only this value completes sub-groups.
    static constexpr int16_t kCompleteSubgroups = 7;

    // Automatic spacing on, automatic beams and the spacing guard off.
    explicit NotePref(const NotePrefValues& values);
    explicit NotePref(RestoreTag tag) : ClassPreferences(tag) {}
    // The font reference is dropped, not given back.
    ~NotePref() override { ClearPointer(this, _headFont); }

    // The values of a new document, with its note-head font ("Brunatelo", 189).
    static NotePrefValues NewDocumentValues(ZunaFont* headFont);

    void Apply() override;
    // The bounded fields: a grouping outside its meter's choices or an
    // accidental scope other than 1 or 2 is refused on loading (the beaming and
    // accidental code choose by them).
    std::span<const BoundedField> BoundedFields() const override;

    ZunaFont* GetHeadFont() const { return _headFont; }
    void SetHeadFont(ZunaFont* font) { StoreFont(PACKED_FIELD(_headFont), font); }
    int16_t GetVelocityMode() const { return _velocityMode; }
    void SetVelocityMode(int32_t mode) { Store(PACKED_FIELD(_velocityMode), mode); }
    int16_t GetVelocityValue() const { return _velocityValue; }
    void SetVelocityValue(int32_t value) { Store(PACKED_FIELD(_velocityValue), value); }
    int16_t GetVelocityStart() const { return _velocityStart; }
    void SetVelocityStart(int32_t value) { Store(PACKED_FIELD(_velocityStart), value); }
    int16_t GetVelocityEnd() const { return _velocityEnd; }
    void SetVelocityEnd(int32_t value) { Store(PACKED_FIELD(_velocityEnd), value); }
    uint8_t GetSpaceAllStaves() const { return _spaceAllStaves; }
    void SetSpaceAllStaves(int32_t flag) { Store(PACKED_FIELD(_spaceAllStaves), flag); }
    int16_t GetSpacingMode() const { return _spacingMode; }
    void SetSpacingMode(int32_t mode) { Store(PACKED_FIELD(_spacingMode), mode); }
    int16_t GetBinaryBeamGrouping() const { return _binaryBeamGrouping; }
    void SetBinaryBeamGrouping(int32_t grouping) { Store(PACKED_FIELD(_binaryBeamGrouping), grouping); }
    int16_t GetTernaryBeamGrouping() const { return _ternaryBeamGrouping; }
    void SetTernaryBeamGrouping(int32_t grouping) { Store(PACKED_FIELD(_ternaryBeamGrouping), grouping); }
    int16_t GetCompoundBeamGrouping() const { return _compoundBeamGrouping; }
    void SetCompoundBeamGrouping(int32_t grouping) { Store(PACKED_FIELD(_compoundBeamGrouping), grouping); }
    int16_t GetFiveEightBeamGrouping() const { return _fiveEightBeamGrouping; }
    void SetFiveEightBeamGrouping(int32_t grouping) { Store(PACKED_FIELD(_fiveEightBeamGrouping), grouping); }
    int16_t GetSevenEightBeamGrouping() const { return _sevenEightBeamGrouping; }
    void SetSevenEightBeamGrouping(int32_t grouping) {
        Store(PACKED_FIELD(_sevenEightBeamGrouping), grouping);
    }
    // Read only by the part extraction.
    int16_t GetReserved50() const { return _reserved50; }
    int16_t GetSubgroupBeamType() const { return _subgroupBeamType; }
    void SetSubgroupBeamType(int32_t type) { Store(PACKED_FIELD(_subgroupBeamType), type); }
    int16_t GetSubgroupCompletion() const { return _subgroupCompletion; }
    void SetSubgroupCompletion(int32_t completion) { Store(PACKED_FIELD(_subgroupCompletion), completion); }
    int16_t GetReserved56() const { return _reserved56; }
    void SetReserved56(int32_t value) { Store(PACKED_FIELD(_reserved56), value); }
    int16_t GetSingleNoteBeam() const { return _singleNoteBeam; }
    void SetSingleNoteBeam(int32_t beam) { Store(PACKED_FIELD(_singleNoteBeam), beam); }
    int32_t GetReserved60() const { return _reserved60; }
    void SetReserved60(int32_t value) { Store(PACKED_FIELD(_reserved60), value); }
    uint8_t GetLengthenBeams() const { return _lengthenBeams; }
    void SetLengthenBeams(int32_t flag) { Store(PACKED_FIELD(_lengthenBeams), flag); }
    uint8_t GetSubgroupStemsOnRests() const { return _subgroupStemsOnRests; }
    void SetSubgroupStemsOnRests(int32_t flag) { Store(PACKED_FIELD(_subgroupStemsOnRests), flag); }
    uint8_t GetHeadCharacter() const { return _headCharacter; }
    void SetHeadCharacter(int32_t character) { Store(PACKED_FIELD(_headCharacter), character); }
    int32_t GetHeadSize() const { return _headSize; }
    void SetHeadSize(int32_t size) { Store(PACKED_FIELD(_headSize), size); }
    int32_t GetStemHeight() const { return _stemHeight; }
    void SetStemHeight(int32_t height) { Store(PACKED_FIELD(_stemHeight), height); }
    int32_t GetAccidentalNoteGap() const { return _accidentalNoteGap; }
    void SetAccidentalNoteGap(int32_t gap) { Store(PACKED_FIELD(_accidentalNoteGap), gap); }
    int32_t GetDotNoteGap() const { return _dotNoteGap; }
    void SetDotNoteGap(int32_t gap) { Store(PACKED_FIELD(_dotNoteGap), gap); }
    int32_t GetAccidentalGap() const { return _accidentalGap; }
    void SetAccidentalGap(int32_t gap) { Store(PACKED_FIELD(_accidentalGap), gap); }
    int16_t GetAccidentalScope() const { return _accidentalScope; }
    void SetAccidentalScope(int32_t scope) { Store(PACKED_FIELD(_accidentalScope), scope); }
    uint8_t GetAutoSpacing() const { return _autoSpacing; }
    void SetAutoSpacing(int32_t flag) { Store(PACKED_FIELD(_autoSpacing), flag); }
    uint8_t GetAutoBeam() const { return _autoBeam; }
    void SetAutoBeam(int32_t flag) { Store(PACKED_FIELD(_autoBeam), flag); }
    uint8_t GetSpacingGuard() const { return _spacingGuard; }
    void SetSpacingGuard(int32_t flag) { Store(PACKED_FIELD(_spacingGuard), flag); }

private:
    ZunaFont* _headFont;             // 24
    int16_t _velocityMode;           // 28: 0 one value, 1 crescendo-diminuendo
    int16_t _velocityValue;          // 30
    int16_t _velocityStart;          // 32
    int16_t _velocityEnd;            // 34
    uint8_t _spaceAllStaves;         // 36
    uint8_t _reserved37;             // 37
    int16_t _spacingMode;            // 38
    int16_t _binaryBeamGrouping;     // 40: 5 to 7
    int16_t _ternaryBeamGrouping;    // 42: 8, 9
    int16_t _compoundBeamGrouping;   // 44: 10 to 12
    int16_t _fiveEightBeamGrouping;  // 46: 13 to 15
    int16_t _sevenEightBeamGrouping; // 48: 16 to 18
    int16_t _reserved50;             // 50
    int16_t _subgroupBeamType;       // 52: 4 eighth, 5 largest value, 6 none
    int16_t _subgroupCompletion;     // 54: 7 complete, 8 not
    int16_t _reserved56;             // 56
    int16_t _singleNoteBeam;         // 58: 11 beamed, 12 not
    int32_t _reserved60;             // 60
    uint8_t _lengthenBeams;          // 64
    uint8_t _subgroupStemsOnRests;   // 65
    uint8_t _headCharacter;          // 66
    uint8_t _reserved67;             // 67
    int32_t _headSize;               // 68
    int32_t _stemHeight;             // 72
    int32_t _accidentalNoteGap;      // 76
    int32_t _dotNoteGap;             // 80
    int32_t _accidentalGap;          // 84
    int16_t _accidentalScope;        // 88: 1 whole measure, 2 one note
    uint8_t _autoSpacing;            // 90
    uint8_t _autoBeam;               // 91
    uint8_t _spacingGuard;           // 92
    uint8_t _reserved93;             // 93
};

#pragma pack(pop)

template <> struct RecordLayout<NotePref> {
    using N = NotePref;
    static_assert(sizeof(N) == 94);
    static_assert(offsetof(N, _headFont) == 24 && offsetof(N, _velocityMode) == 28 &&
                  offsetof(N, _velocityValue) == 30 && offsetof(N, _velocityStart) == 32 &&
                  offsetof(N, _velocityEnd) == 34 && offsetof(N, _spaceAllStaves) == 36 &&
                  offsetof(N, _spacingMode) == 38 && offsetof(N, _binaryBeamGrouping) == 40 &&
                  offsetof(N, _ternaryBeamGrouping) == 42 && offsetof(N, _compoundBeamGrouping) == 44 &&
                  offsetof(N, _fiveEightBeamGrouping) == 46 && offsetof(N, _sevenEightBeamGrouping) == 48 &&
                  offsetof(N, _reserved50) == 50 && offsetof(N, _subgroupBeamType) == 52 &&
                  offsetof(N, _subgroupCompletion) == 54 && offsetof(N, _reserved56) == 56 &&
                  offsetof(N, _singleNoteBeam) == 58 && offsetof(N, _reserved60) == 60 &&
                  offsetof(N, _lengthenBeams) == 64 && offsetof(N, _subgroupStemsOnRests) == 65 &&
                  offsetof(N, _headCharacter) == 66 && offsetof(N, _headSize) == 68 &&
                  offsetof(N, _stemHeight) == 72 && offsetof(N, _accidentalNoteGap) == 76 &&
                  offsetof(N, _dotNoteGap) == 80 && offsetof(N, _accidentalGap) == 84 &&
                  offsetof(N, _accidentalScope) == 88 && offsetof(N, _autoSpacing) == 90 &&
                  offsetof(N, _autoBeam) == 91 && offsetof(N, _spacingGuard) == 92 &&
                  offsetof(N, _reserved93) == 93);
};

// The choices of the sub-group options dialog, as its OK reads them.
struct SubgroupOptions {
    int16_t beamType;
    int16_t completion;
    int16_t reserved56;
    int16_t singleNoteBeam;
    int32_t reserved60;
    bool lengthenBeams;
    bool stemsOnRests;
};
// The sub-group dialog's OK: in one edit step, stores the choices into the
// document's NotePref (52, 54, 56, 58, 60, 64, 65 in that order) and applies it.
void StoreSubgroupOptions(Document* document, const SubgroupOptions& options);

// The five groupings of the automatic-beaming dialog: binary, ternary,
// compound, five-eight, seven-eight.
struct AutoBeamOptions {
    int16_t groupings[5];
};
// The automatic-beaming dialog's OK: in one edit step, stores the groupings in
// order and applies the record.
void StoreAutoBeamOptions(Document* document, const AutoBeamOptions& options);
