/*
 * Decides whether a performance event is heard and sends it as one MIDI note. Sounds picks the
 * staff switch that counts in the current mode; Send works out the key and passes the note to the
 * port. Send reads the voice slot without a null test, which Sounds makes, so Sounds must have
 * returned true first.
 */
#include "model/notes/SoundEvent.h"

#include "model/notes/SoundPort.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/DocStaffVoiceSlot.h"

#include <algorithm>

namespace {
constexpr int32_t kFirstChannel = 1;
constexpr int32_t kLastChannel = 16;
constexpr int32_t kHighestDataByte = 127;
} // namespace

SoundEvent::SoundEvent(DocStaffVoiceSlot* voiceSlot, DocStaff* docStaff, int32_t pitch) {
    _voiceSlot = voiceSlot;
    _docStaff = docStaff;
    _pitch = pitch;
}

SoundEvent::~SoundEvent() {
    ClearPointer(this, _voiceSlot);
    ClearPointer(this, _docStaff);
    ReleaseLinks(_note);
    ReleaseLinks(_markUp);
}

bool SoundEvent::Sounds(bool soloMode) const {
    if (!_docStaff || !_voiceSlot) return false;
    return (soloMode ? _docStaff->GetSolo() : _docStaff->GetPlayOn()) != 0;
}

void SoundEvent::Send(SoundPort* port, int32_t velocity) const {
    const int32_t channel = _voiceSlot->_channel;
    // The key is tested after transposing, because a pitch in range can leave it: pitch 120 with
    // transposition 12 gives 132, and nothing is sent.
    const int32_t key = _voiceSlot->_transposition + _pitch;
    if (channel < kFirstChannel || channel > kLastChannel) return;
    if (key < 0 || key > kHighestDataByte) return;
    port->SendNote(_voiceSlot->_port, static_cast<uint8_t>(channel), static_cast<uint8_t>(key),
                   static_cast<uint8_t>(std::clamp(velocity, 0, kHighestDataByte)));
}
