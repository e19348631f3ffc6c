/*
 * Gives the store the pointer and byte-swap offsets of the voice's 18-byte record and releases its
 * links on destruction.
 */
#include "model/structure/document/Voice.h"

namespace {
constexpr int32_t kVoicePointers[] = {12, 4, 8};
constexpr FieldSwap kVoiceSwaps[] = {Word32(4), Word32(8), Word32(12), Word16(16)};
} // namespace

PERSISTENT_CLASS(Voice, "Voice", VoiceCreator, kVoicePointers, kVoiceSwaps);

Voice::~Voice() {
    ReleaseLinks(_voiceSymbols);
    ReleaseLinks(_measureStaff);
}
