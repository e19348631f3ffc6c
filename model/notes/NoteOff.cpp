/*
 * Plays a persistent sound event as a message of velocity 0, if Sounds accepts it for the solo
 * mode.
 */
#include "model/notes/NoteOff.h"

namespace {
constexpr int32_t kNoteOffPointers[] = {SOUND_EVENT_POINTERS};
constexpr FieldSwap kNoteOffSwaps[] = {SOUND_EVENT_SWAPS};
} // namespace

PERSISTENT_CLASS(NoteOff, "NoteOff", NoteOffCreator, kNoteOffPointers, kNoteOffSwaps);

NoteOff::~NoteOff() = default;

void NoteOff::Play(SoundPort* port, bool soloMode) {
    if (Sounds(soloMode)) Send(port, 0);
}
