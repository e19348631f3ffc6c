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
    int64_t endTick = 0; // the time of the end-of-track event (or of the last event read)
};

// What is wrong with a file, or with one of its tracks.
enum class MidiFileError {
    None,
    CannotOpen,
    Folder,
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

// A track whose reading stopped at a fault: its number in the file (from 1)
// and what was wrong. Its events before the fault are kept.
struct MidiTrackDamage {
    int track = 0;
    MidiFileError error = MidiFileError::None;
};

// A whole Standard MIDI File as read.
struct MidiFileData {
    int16_t format = 0;
    int32_t division = 0; // ticks per quarter note
    std::vector<MidiFileTrack> tracks;
    // The tracks read only up to a fault, in file order.
    std::vector<MidiTrackDamage> damaged;
    // The tracks (numbers from 1) whose chunk states a wrong length, read
    // whole up to their end-of-track event, in file order.
    std::vector<int> wrongLength;
};

// Reads a Standard MIDI File from memory. Every read is bounded by the bytes
// present and by the chunk it belongs to: chunk and meta lengths, variable-
// length quantities (four bytes at most), running status (only after a
// channel status), data bytes (0..127), the track count against the chunks
// actually present, the division (SMPTE timing and 0 refused); nothing is
// trusted before it is checked. A fault of the file as a whole (its header,
// its track count, a chunk head) yields an error and no data. A fault inside
// a track (an unknown status byte, a bad data byte, an event or a chunk cut
// short by the end of its chunk or of the file) stops that track only: the
// events read before it are kept, the track is listed as damaged, and the
// later tracks are read from their own chunks. A track chunk whose stated
// length cannot be right (it runs past the file, no chunk begins where it
// ends, the track's end-of-track event is followed by the next track head
// inside it, or it ends inside an event whose rest, followed by the track's
// end-of-track event, lies after it) is read as the track goes, to its
// end-of-track event, and the next track is the next track head after that
// event; such a track is listed as one of wrong length.
class MidiFileReader {
public:
    using Error = MidiFileError;

    static constexpr std::size_t kMaxFileSize = 64u * 1024u * 1024u;
    static constexpr int kMaxTracks = 129; // the conductor track and 128 note tracks
    static constexpr std::size_t kMaxMetaText = 255;
    // Ticks beyond this are refused: the arithmetic of the import stays in range.
    static constexpr int64_t kMaxTick = int64_t(1) << 30;

    // Reads the bytes; on failure `out` is left empty and the error says why.
    // `failedTrack` receives the number (from 1) of the damaged track, or 0.
    static Error Read(const uint8_t* bytes, std::size_t size, MidiFileData& out, int* failedTrack = nullptr);
    static Error Read(const std::vector<uint8_t>& bytes, MidiFileData& out, int* failedTrack = nullptr);
    // Loads a file (at most kMaxFileSize bytes) and reads it; a folder or
    // anything else that is not a plain file is refused before its size.
    static Error ReadFile(const std::string& path, MidiFileData& out, int* failedTrack = nullptr);

    // The messages name tracks as the user counts them: the first track of a
    // file of several is the tempo track ("piste de tempo"), the music's
    // tracks count from 1 after it.
    // The French message shown to the user for an error, as UTF-8.
    static std::string Message(Error error, int failedTrack = 0);
    // The French message saying that the file was imported although some of
    // its tracks are damaged, naming each and that it was imported up to its
    // fault, and naming each track whose stated length was wrong; empty when
    // every track was whole and of the length it stated.
    static std::string DamageMessage(const MidiFileData& data);
    // The faults of the damaged tracks and the wrong lengths, one line each
    // (to follow a refusal); empty when there are none.
    static std::string TrackFaults(const MidiFileData& data);
};
