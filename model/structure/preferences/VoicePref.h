#pragma once

#include "model/structure/preferences/ClassPreferences.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// Forced stem and tie directions per voice (1 to 8), the voice dialog's last
// choices, and whether the forced directions skip a staff of one voice. Apply
// sets that exception for note dragging (NoteSymbolSettings); the direction
// choices, insertions and the MIDI importers read the record. Record of 48
// bytes.
class VoicePref : public ClassPreferences {
    PERSISTENT_OBJECT(VoicePref);

public:
    static constexpr int kVoices = 8;

    // Every voice with stems and ties up.
    VoicePref(int16_t voiceSelection, int16_t stemDirection, int16_t tieDirection, uint8_t singleVoiceOff);
    explicit VoicePref(RestoreTag tag) : ClassPreferences(tag) {}

    // A new document's: voice 1 chosen, up and up, one-voice staves exempt.
    static VoicePref* NewDocumentRecord() { return new VoicePref(1, 1, 1, 1); }

    void Apply() override;
    // The bounded fields: a selected voice outside 1 to 8 or a direction choice
    // other than 1 (up) or 2 (down) is refused on loading (the voice dialog
    // indexes and chooses by them).
    std::span<const BoundedField> BoundedFields() const override;

    uint8_t GetSingleVoiceOff() const { return _singleVoiceOff; }
    void SetSingleVoiceOff(int32_t flag) { Store(PACKED_FIELD(_singleVoiceOff), flag); }
    int16_t GetVoiceSelection() const { return _voiceSelection; }
    void SetVoiceSelection(int32_t voice) { Store(PACKED_FIELD(_voiceSelection), voice); }
    int16_t GetStemDirection() const { return _stemDirection; }
    void SetStemDirection(int32_t direction) { Store(PACKED_FIELD(_stemDirection), direction); }
    int16_t GetTieDirection() const { return _tieDirection; }
    void SetTieDirection(int32_t direction) { Store(PACKED_FIELD(_tieDirection), direction); }

    // The eight per-voice bytes, voice 1 first, to or from a caller buffer.
    void GetStemFlags(uint8_t flags[kVoices]) const;
    void SetStemFlags(const uint8_t flags[kVoices]);
    void GetTieFlags(uint8_t flags[kVoices]) const;
    void SetTieFlags(const uint8_t flags[kVoices]);
    // The byte of a voice (1 to 8): 1 up, 0 down. A voice number beyond those
    // (from a damaged score) reads as up rather than outside the record.
    uint8_t GetStemUp(int voice) const { return VoiceByte(_stemUp, voice); }
    uint8_t GetTieUp(int voice) const { return VoiceByte(_tieUp, voice); }

private:
    static uint8_t VoiceByte(const uint8_t (&bytes)[kVoices], int voice) {
        return voice >= 1 && voice <= kVoices ? bytes[voice - 1] : 1;
    }
    void StoreFlags(uint8_t (&field)[kVoices], const uint8_t flags[kVoices]);

    uint8_t _singleVoiceOff;  // 24
    uint8_t _reserved25;      // 25
    int16_t _voiceSelection;  // 26: 1 to 8
    int16_t _stemDirection;   // 28: 1 up, 2 down
    int16_t _tieDirection;    // 30: 1 up, 2 down
    uint8_t _stemUp[kVoices]; // 32: entry v - 1 for voice v
    uint8_t _tieUp[kVoices];  // 40
};

#pragma pack(pop)

template <> struct RecordLayout<VoicePref> {
    using V = VoicePref;
    static_assert(sizeof(V) == 48);
    static_assert(offsetof(V, _singleVoiceOff) == 24 && offsetof(V, _reserved25) == 25 &&
                  offsetof(V, _voiceSelection) == 26 && offsetof(V, _stemDirection) == 28 &&
                  offsetof(V, _tieDirection) == 30 && offsetof(V, _stemUp) == 32 &&
                  offsetof(V, _tieUp) == 40);
};
