/*
 * Stores the voice dialog's choices and the per-voice stem and tie directions, and publishes just
 * the one-voice exception through Apply. Both flag setters go through StoreFlags, which leaves an
 * unchanged record untouched.
 */
#include "model/structure/preferences/VoicePref.h"

#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/NoteSymbolSettings.h"

#include <cstring>

namespace {
constexpr int32_t kVoicePrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// Only the three 16-bit choices need swapping; the flags are single bytes.
constexpr FieldSwap kVoicePrefSwaps[] = {CLASS_PREFERENCES_SWAPS, Word16(26), Word16(28), Word16(30)};
} // namespace

PERSISTENT_CLASS(VoicePref, "VoicePref", VoicePrefCreator, kVoicePrefPointers, kVoicePrefSwaps);

VoicePref::VoicePref(int16_t voiceSelection, int16_t stemDirection, int16_t tieDirection,
                     uint8_t singleVoiceOff)
    : ClassPreferences("VoicePref") {
    _singleVoiceOff = singleVoiceOff;
    _voiceSelection = voiceSelection;
    _stemDirection = stemDirection;
    _tieDirection = tieDirection;
    // Filling bytewise with 1 works because each voice has one byte, and 1 means up.
    std::memset(_stemUp, 1, sizeof _stemUp);
    std::memset(_tieUp, 1, sizeof _tieUp);
}

void VoicePref::Apply() {
    gNoteSymbols.singleVoiceOff = _singleVoiceOff;
}

std::span<const BoundedField> VoicePref::BoundedFields() const {
    using R = VoicePref;
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _voiceSelection, "selected voice", {1, kVoices}),
        BOUNDED_FIELD(R, _stemDirection, "stem choice", {1, 2}),
        BOUNDED_FIELD(R, _tieDirection, "tie choice", {1, 2}),
    };
    return kFields;
}

// The parameter is really a pointer, so the caller must provide room for eight bytes.
void VoicePref::GetStemFlags(uint8_t flags[kVoices]) const {
    std::memcpy(flags, _stemUp, sizeof _stemUp);
}

void VoicePref::SetStemFlags(const uint8_t flags[kVoices]) {
    StoreFlags(_stemUp, flags);
}

void VoicePref::GetTieFlags(uint8_t flags[kVoices]) const {
    std::memcpy(flags, _tieUp, sizeof _tieUp);
}

void VoicePref::SetTieFlags(const uint8_t flags[kVoices]) {
    StoreFlags(_tieUp, flags);
}

// The field is taken by reference to an array of eight, so the compiler rejects any other length.
// The touch comes before the copy, while the old bytes are still in place.
void VoicePref::StoreFlags(uint8_t (&field)[kVoices], const uint8_t flags[kVoices]) {
    if (std::memcmp(field, flags, kVoices) == 0) return; // the same flags change nothing
    MemoryManager::Touch(this);
    std::memcpy(field, flags, kVoices);
}
