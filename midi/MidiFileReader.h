#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One event of a track chunk, as the import needs it: its absolute time in
// ticks, its status and data bytes; meta events keep their type and (at most
// kMaxMetaText bytes of) their data; system-exclusive events are dropped.
struct MidiFileEvent {
    int64_t tick = 0;
    uint8_t status = 0; // 0x80..0xEF channel events, 0xFF meta events
    uint8_t data1 = 0;  // key, controller or program; the meta type for 0xFF
    uint8_t data2 = 0;  // velocity or controller value
    std::string data;   // the meta event's data (texts, tempo, meter)
};

struct MidiFileTrack {
    std::vector<MidiFileEvent> events;
    int64_t endTick = 0; // the time of the end-of-track event (or of the last event)
};

// A whole Standard MIDI File as read.
struct MidiFileData {
    int16_t format = 0;
    int32_t division = 0; // ticks per quarter note
    std::vector<MidiFileTrack> tracks;
};

// Reads a Standard MIDI File from memory. Every read is bounded by the bytes
// present and by the chunk it belongs to: chunk and meta lengths, variable-
// length quantities (four bytes at most), running status (only after a
// channel status), data bytes (0..127), the track count against the chunks
// actually present, the division (SMPTE timing and 0 refused). A damaged file
// yields an error and no data; nothing is trusted before it is checked.
class MidiFileReader {
public:
    enum class Error {
        None,
        CannotOpen,
        Empty,
        TooLarge,
        NotMidi,
        Format0,
        Format2,
        BadFormat,
        ZeroDivision,
        SmpteDivision,
        NoTracks,
        TooManyTracks,
        MissingTracks,
        ChunkOverrun,
        TruncatedEvent,
        LongQuantity,
        NoRunningStatus,
        BadDataByte,
        BadStatus,
        TooLong,
    };

    static constexpr std::size_t kMaxFileSize = 64u * 1024u * 1024u;
    static constexpr int kMaxTracks = 129; // the conductor track and 128 note tracks
    static constexpr std::size_t kMaxMetaText = 255;
    // Ticks beyond this are refused: the arithmetic of the import stays in range.
    static constexpr int64_t kMaxTick = int64_t(1) << 30;

    // Reads the bytes; on failure `out` is left empty and the error says why.
    // `failedTrack` receives the number (from 1) of the damaged track, or 0.
    static Error Read(const uint8_t* bytes, std::size_t size, MidiFileData& out, int* failedTrack = nullptr);
    static Error Read(const std::vector<uint8_t>& bytes, MidiFileData& out, int* failedTrack = nullptr);
    // Loads a file (at most kMaxFileSize bytes) and reads it.
    static Error ReadFile(const std::string& path, MidiFileData& out, int* failedTrack = nullptr);

    // The French message shown to the user for an error, as UTF-8.
    static std::string Message(Error error, int failedTrack = 0);
};
