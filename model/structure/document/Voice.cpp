#include "model/structure/document/Voice.h"

namespace {
constexpr int32_t kPointers[] = {12, 4, 8};
constexpr FieldSwap kSwaps[] = {Word32(4), Word32(8), Word32(12), Word16(16)};
} // namespace

PERSISTENT_CLASS(Voice, "Voice", VoiceCreator, kPointers, kSwaps);

Voice::~Voice() {
    ReleaseLinks(_voiceSymbols);
    ReleaseLinks(_measureStaff);
}
