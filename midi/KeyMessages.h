#pragma once

#include <cstdint>

// The note messages a keyboard sends, as every reader of the MIDI input takes
// them: the step-time and real-time recordings and the MIDI thru. A note-on
// with a velocity strikes its key; a note-off, whatever release velocity it
// carries, and a note-on of velocity 0 let the key go.
namespace KeyMessages {
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kKindMask = 0xF0;
constexpr uint8_t kDataMask = 0x7F;

// A note-off or a note-on, on any channel.
constexpr bool IsKeyMessage(uint8_t status) {
    const uint8_t kind = status & kKindMask;
    return kind == kNoteOff || kind == kNoteOn;
}
// A key message that strikes its key; any other key message lets it go.
constexpr bool IsKeyStrike(uint8_t status, uint8_t velocity) {
    return (status & kKindMask) == kNoteOn && (velocity & kDataMask) > 0;
}
} // namespace KeyMessages
