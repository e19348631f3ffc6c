/*
 * Holds the playback switches and the voice slots of a document staff, and describes its record
 * for storage. Setters write through to the record, and those for play off, solo and transposition
 * then reset the sound output. Slot numbers start at 1 and pass through one range check.
 */
#include "model/structure/staves/DocStaff.h"

#include "model/structure/document/SoundOutputReset.h"
#include "platform/AssertFailed.h"

#include <cstring>

namespace {
constexpr int32_t kDocStaffPointers[] = {4, 8, 12, 16};

// The four references, the active slot and every 16-bit field of the eight
// slot records; the names are stored as they are.
struct DocStaffSwaps {
    // Four references and the active slot make 5 entries; eight slots of eight 16-bit fields add
    // 64.
    FieldSwap fields[5 + 8 * 8];
};
constexpr DocStaffSwaps MakeSwaps() {
    DocStaffSwaps swaps{};
    int n = 0;
    for (uint16_t offset : {4, 8, 12, 16})
        swaps.fields[n++] = Word32(offset);
    swaps.fields[n++] = Word16(24);
    for (int slot = 0; slot < DocStaff::kSlotCount; ++slot)
        for (uint16_t field : {0, 2, 4, 26, 28, 30, 32, 34})
            swaps.fields[n++] = Word16(static_cast<uint16_t>(26 + 36 * slot + field));
    return swaps;
}
constexpr DocStaffSwaps kDocStaffSwaps = MakeSwaps();
} // namespace

PERSISTENT_CLASS(DocStaff, "DocStaff", DocStaff_creator, kDocStaffPointers, kDocStaffSwaps.fields);

DocStaff::DocStaff(int32_t) {
    _playOn = 1;
    _solo = 0;
    _recordOn = 0;
    _activeVoice = 1;
    for (DocStaffVoiceSlot& slot : _voiceSlots) {
        // Clears the name, pan, program and transposition too; only the non-zero defaults follow.
        slot = DocStaffVoiceSlot{};
        slot._volume = 127;
        slot._channel = 1;
        slot._port = -1;
        slot._instrumentSet = 1;
    }
}

DocStaff::~DocStaff() {
    ReleaseLinks(_document);
    ReleaseLinks(_staves);
    ReleaseLinks(_measureStaves);
}

const DocStaffVoiceSlot& DocStaff::Slot(int slot) const {
    Check(slot >= 1 && slot <= kSlotCount, "slot >= 1 && slot <= 8", "DocStaff", 53);
    return _voiceSlots[slot - 1];
}

void DocStaff::SetPlayOn(uint8_t on) {
    SetField(this, _playOn, on);
    if (!on) {
        // Keeps the rule that a soloed staff is also playing; switching play on again does not
        // bring solo back.
        SetField(this, _solo, uint8_t{0});
        ResetSoundOutputIfActive();
    }
}

void DocStaff::SetSolo(uint8_t on) {
    SetField(this, _solo, on);
    if (on) SetField(this, _playOn, uint8_t{1});
    ResetSoundOutputIfActive();
}

void DocStaff::SetTransposition(int16_t v, int slot) {
    SetSlotField(&DocStaffVoiceSlot::_transposition, v, slot);
    ResetSoundOutputIfActive();
}

void DocStaff::SetTimbreName(const char* text, int slot) {
    DocStaffVoiceSlot& record = Slot(slot);
    MemoryManager::Touch(this);
    // Clearing all 20 bytes supplies the final NUL that strncpy omits for 19 or more characters.
    // The text must not be this slot's own name, which is emptied here.
    std::memset(record._name, 0, sizeof record._name);
    if (text) std::strncpy(record._name, text, sizeof record._name - 1);
}

bool DocStaff::IsLoadable() const {
    if (_activeVoice < 1 || _activeVoice > kSlotCount) return false;
    for (const DocStaffVoiceSlot& slot : _voiceSlots)
        if (!std::memchr(slot._name, 0, sizeof slot._name)) return false;
    return true;
}
