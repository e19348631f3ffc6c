/*
 * Plays a persistent sound event at its stored velocity scaled by the voice slot's volume.
 */
#include "model/notes/NoteOn.h"

#include "model/structure/staves/DocStaffVoiceSlot.h"

namespace {
constexpr int32_t kNoteOnPointers[] = {SOUND_EVENT_POINTERS};
constexpr FieldSwap kNoteOnSwaps[] = {SOUND_EVENT_SWAPS, Word16(36)};
constexpr int32_t kFullVolume = 127;
} // namespace

PERSISTENT_CLASS(NoteOn, "NoteOn", NoteOnCreator, kNoteOnPointers, kNoteOnSwaps);

NoteOn::NoteOn(DocStaffVoiceSlot* voiceSlot, DocStaff* docStaff, int32_t pitch, int16_t velocity)
    : SoundEvent(voiceSlot, docStaff, pitch) {
    _velocity = velocity;
}

NoteOn::~NoteOn() = default;

void NoteOn::Play(SoundPort* port, bool soloMode) {
    if (!Sounds(soloMode)) return;
    // Multiplying first matters in whole numbers: volume 100 and velocity 64 give 6400 / 127 = 50.
    Send(port, _voiceSlot->_volume * _velocity / kFullVolume);
}
