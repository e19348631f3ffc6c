#include "model/notes/NoteOff.h"

namespace {
constexpr int32_t kPointers[] = {SOUND_EVENT_POINTERS};
constexpr FieldSwap kSwaps[] = {SOUND_EVENT_SWAPS};
} // namespace

PERSISTENT_CLASS(NoteOff, "NoteOff", NoteOffCreator, kPointers, kSwaps);

NoteOff::~NoteOff() = default;

void NoteOff::Play(SoundPort* port, bool soloMode) {
    if (Sounds(soloMode)) Send(port, 0);
}
