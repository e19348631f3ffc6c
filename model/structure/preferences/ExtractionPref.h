#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <array>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// Which kinds of symbols part extraction copies: ten flags, numbered from 0,
// and an eleventh that nothing reads. Every flag is 1 in a new document and no
// operation changes them. Apply sets the program-wide extraction flags
// (ScoreSymbolSettings). Record of 36 bytes.
class ExtractionPref : public ClassPreferences {
    PERSISTENT_OBJECT(ExtractionPref);

public:
    static constexpr int kFlags = 10;
    // The flags that gate a cloning operation.
    static constexpr int kSlurFlag = 1;   // slur anchors
    static constexpr int kSymbolFlag = 3; // arpeggios, clefs, dynamics, miscellaneous symbols
    static constexpr int kOttavaFlag = 8; // ottava anchors

    ExtractionPref(const std::array<uint8_t, kFlags>& flags, uint8_t lastFlag);
    explicit ExtractionPref(RestoreTag tag) : ClassPreferences(tag) {}

    static ExtractionPref* NewDocumentRecord();

    void Apply() override;

    // Copies the ten flags out.
    void GetFlags(uint8_t flags[kFlags]) const;
    uint8_t GetLastFlag() const { return _lastFlag; }

private:
    uint8_t _flags[kFlags]; // 24
    uint8_t _lastFlag;      // 34
    uint8_t _reserved35;    // 35
};

#pragma pack(pop)

template <> struct RecordLayout<ExtractionPref> {
    static_assert(sizeof(ExtractionPref) == 36);
    static_assert(offsetof(ExtractionPref, _flags) == 24 && offsetof(ExtractionPref, _lastFlag) == 34 &&
                  offsetof(ExtractionPref, _reserved35) == 35);
};
