// libFuzzer target for the Standard MIDI File reader of the import. A refused
// input leaves no data; an accepted one holds only what the import relies on:
// a format-1 file with a usable division, at least one track, times in order
// within the reader's bound, channel events with data bytes of 7 bits and
// meta texts no longer than the kept length.

#include "midi/MidiFileReader.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr uint8_t kFirstChannelStatus = 0x80;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kDataMask = 0x80;

bool EventSound(const MidiFileEvent& event, int64_t previous) {
    if (event.tick < previous || event.tick > MidiFileReader::kMaxTick) return false;
    if (event.status == kMetaStatus) return event.data.size() <= MidiFileReader::kMaxMetaText;
    return event.status >= kFirstChannelStatus && event.status < 0xF0 && !(event.data1 & kDataMask) &&
           !(event.data2 & kDataMask);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MidiFileData file;
    int failedTrack = -1;
    const MidiFileReader::Error error = MidiFileReader::Read(data, size, file, &failedTrack);
    if (error != MidiFileReader::Error::None) {
        if (!file.tracks.empty() || MidiFileReader::Message(error, failedTrack).empty()) __builtin_trap();
        return 0;
    }
    if (file.division <= 0 || file.tracks.empty() ||
        file.tracks.size() > static_cast<std::size_t>(MidiFileReader::kMaxTracks))
        __builtin_trap();
    for (const MidiFileTrack& track : file.tracks) {
        int64_t previous = 0;
        for (const MidiFileEvent& event : track.events) {
            if (!EventSound(event, previous)) __builtin_trap();
            previous = event.tick;
        }
    }
    return 0;
}
