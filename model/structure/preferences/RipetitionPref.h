#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

class ZunaFont;

#pragma pack(push, 2)

// The fonts of repeat endings and coda texts, and the coda type. Apply sets
// the ending font for the drawing of repeat endings and the coda font for
// coda insertion and drawing (ScoreSymbolSettings). Record of 36 bytes.
class RipetitionPref : public ClassPreferences {
    PERSISTENT_OBJECT(RipetitionPref);

public:
    RipetitionPref(ZunaFont* endingFont, ZunaFont* codaFont, uint8_t flag32, uint8_t flag33,
                   int16_t codaType);
    explicit RipetitionPref(RestoreTag tag) : ClassPreferences(tag) {}
    // The font references are dropped, not given back.
    ~RipetitionPref() override;

    // A new document's, with both fonts "Courier New" 189.
    static RipetitionPref* NewDocumentRecord(ZunaFont* endingFont, ZunaFont* codaFont) {
        return new RipetitionPref(endingFont, codaFont, 1, 1, 1);
    }

    void Apply() override;

    ZunaFont* GetEndingFont() const { return _endingFont; }
    void SetEndingFont(ZunaFont* font) { ReplaceFontGuarded(PACKED_FIELD(_endingFont), font); }
    ZunaFont* GetCodaFont() const { return _codaFont; }
    void SetCodaFont(ZunaFont* font) { ReplaceFontGuarded(PACKED_FIELD(_codaFont), font); }
    uint8_t GetFlag32() const { return _flag32; }
    uint8_t GetFlag33() const { return _flag33; }
    // The codas dialog shows it as its coda-type choice minus 1.
    int16_t GetCodaType() const { return _codaType; }

private:
    ZunaFont* _endingFont; // 24
    ZunaFont* _codaFont;   // 28
    uint8_t _flag32;       // 32: no setter
    uint8_t _flag33;       // 33: no setter
    int16_t _codaType;     // 34: no setter
};

#pragma pack(pop)

template <> struct RecordLayout<RipetitionPref> {
    using R = RipetitionPref;
    static_assert(sizeof(R) == 36);
    static_assert(offsetof(R, _endingFont) == 24 && offsetof(R, _codaFont) == 28 &&
                  offsetof(R, _flag32) == 32 && offsetof(R, _flag33) == 33 && offsetof(R, _codaType) == 34);
};
