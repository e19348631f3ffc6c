#include "midi/MidiFileReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using ErrorInMidiFileReader = MidiFileReader::Error;

constexpr std::size_t kChunkHeadSize = 8;
constexpr std::size_t kChunkTagSize = 4;
constexpr const char kTrackTag[] = "MTrk";
constexpr uint8_t kFirstTagCharacter = 0x20;
constexpr uint8_t kLastTagCharacter = 0x7E;
constexpr uint32_t kHeaderDataSize = 6;
constexpr int kMaxQuantityBytes = 4;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kSysExStatus = 0xF0;
constexpr uint8_t kSysExContinued = 0xF7;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kSmpteFlag = 0x80;

// A cursor over a span of bytes that never reads past its end.
class MidiByteCursor {
public:
    MidiByteCursor(const uint8_t* begin, std::size_t size) : _at(begin), _end(begin + size) {}
    std::size_t Left() const { return std::size_t(_end - _at); }
    bool AtEnd() const { return _at == _end; }
    bool Byte(uint8_t& value) {
        if (_at == _end) return false;
        value = *_at++;
        return true;
    }
    uint8_t Peek() const { return *_at; }
    bool Skip(std::size_t count) {
        if (count > Left()) return false;
        _at += count;
        return true;
    }
    const uint8_t* Here() const { return _at; }
    // A variable-length quantity of at most four bytes.
    ErrorInMidiFileReader Quantity(uint32_t& value) {
        value = 0;
        for (int i = 0; i < kMaxQuantityBytes; ++i) {
            uint8_t byte = 0;
            if (!Byte(byte)) return ErrorInMidiFileReader::TruncatedEvent;
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80)) return ErrorInMidiFileReader::None;
        }
        return ErrorInMidiFileReader::LongQuantity;
    }

private:
    const uint8_t* _at;
    const uint8_t* _end;
};

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t BigEndian16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}

// Data bytes a channel status carries: 1 for program change and channel
// pressure, 2 for the others.
int ChannelDataCount(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

ErrorInMidiFileReader ReadDataByte(MidiByteCursor& cursor, uint8_t& value) {
    if (!cursor.Byte(value)) return ErrorInMidiFileReader::TruncatedEvent;
    return value < 0x80 ? ErrorInMidiFileReader::None : ErrorInMidiFileReader::BadDataByte;
}

ErrorInMidiFileReader ReadMeta(MidiByteCursor& cursor, MidiFileEvent& event, bool& ended) {
    uint8_t type = 0;
    if (!cursor.Byte(type)) return ErrorInMidiFileReader::TruncatedEvent;
    uint32_t length = 0;
    if (ErrorInMidiFileReader e = cursor.Quantity(length); e != ErrorInMidiFileReader::None) return e;
    if (length > cursor.Left()) return ErrorInMidiFileReader::TruncatedEvent;
    event.status = kMetaStatus;
    event.data1 = type;
    const std::size_t kept = std::min<std::size_t>(length, MidiFileReader::kMaxMetaText);
    event.data.assign(reinterpret_cast<const char*>(cursor.Here()), kept);
    cursor.Skip(length);
    ended = type == kMetaEndOfTrack;
    return ErrorInMidiFileReader::None;
}

// The events of a track until its end-of-track event (`ended`), its fault or
// the end of the cursor's bytes.
ErrorInMidiFileReader ReadTrackEvents(MidiByteCursor& cursor, MidiFileTrack& track, bool& ended) {
    int64_t tick = 0;
    uint8_t runningStatus = 0; // the last channel status; meta and sysex leave it
    while (!cursor.AtEnd()) {
        // The time of the last event read whole: where the track ends when
        // its next event is faulty.
        track.endTick = tick;
        uint32_t delta = 0;
        if (ErrorInMidiFileReader e = cursor.Quantity(delta); e != ErrorInMidiFileReader::None) return e;
        tick += delta;
        if (tick > MidiFileReader::kMaxTick) return ErrorInMidiFileReader::TooLong;
        uint8_t status = 0;
        if (!cursor.Byte(status)) return ErrorInMidiFileReader::TruncatedEvent;
        MidiFileEvent event;
        event.tick = tick;
        if (status < 0x80) {
            if (runningStatus == 0) return ErrorInMidiFileReader::NoRunningStatus;
            // The byte is the first data byte of an event with the running status.
            event.status = runningStatus;
            event.data1 = status;
            if (ChannelDataCount(runningStatus) == 2)
                if (ErrorInMidiFileReader e = ReadDataByte(cursor, event.data2);
                    e != ErrorInMidiFileReader::None)
                    return e;
            track.events.push_back(event);
            continue;
        }
        if (status < kSysExStatus) {
            runningStatus = status;
            event.status = status;
            if (ErrorInMidiFileReader e = ReadDataByte(cursor, event.data1); e != ErrorInMidiFileReader::None)
                return e;
            if (ChannelDataCount(status) == 2)
                if (ErrorInMidiFileReader e = ReadDataByte(cursor, event.data2);
                    e != ErrorInMidiFileReader::None)
                    return e;
            track.events.push_back(event);
            continue;
        }
        if (status == kSysExStatus || status == kSysExContinued) {
            uint32_t length = 0;
            if (ErrorInMidiFileReader e = cursor.Quantity(length); e != ErrorInMidiFileReader::None) return e;
            if (!cursor.Skip(length)) return ErrorInMidiFileReader::TruncatedEvent;
            continue;
        }
        if (status != kMetaStatus) return ErrorInMidiFileReader::BadStatus;
        if (ErrorInMidiFileReader e = ReadMeta(cursor, event, ended); e != ErrorInMidiFileReader::None)
            return e;
        if (ended) {
            track.endTick = tick;
            return ErrorInMidiFileReader::None; // bytes after the end-of-track event are not music
        }
        track.events.push_back(std::move(event));
    }
    // A chunk that ends without an end-of-track event simply ends there.
    track.endTick = tick;
    return ErrorInMidiFileReader::None;
}

// How the reading of a track's bytes ended: its fault (None when there is
// none), whether it met the end-of-track event, and how many bytes it took.
struct TrackReading {
    ErrorInMidiFileReader error = ErrorInMidiFileReader::None;
    bool ended = false;
    std::size_t used = 0;
};

// The events of one track, read inside the bytes given (the chunk, or the
// rest of the file when the chunk's length cannot be trusted).
TrackReading ReadTrack(const uint8_t* bytes, std::size_t size, MidiFileTrack& track) {
    MidiByteCursor cursor(bytes, size);
    TrackReading reading;
    reading.error = ReadTrackEvents(cursor, track, reading.ended);
    reading.used = std::size_t(cursor.Here() - bytes);
    return reading;
}

bool ChunkIs(const uint8_t* head, const char* tag) {
    return std::memcmp(head, tag, kChunkTagSize) == 0;
}

// A chunk's tag is four printable characters.
bool LooksLikeChunkTag(const uint8_t* head) {
    return std::all_of(head, head + kChunkTagSize,
                       [](uint8_t c) { return c >= kFirstTagCharacter && c <= kLastTagCharacter; });
}

// Whether a track chunk's stated length can be trusted: the chunk lies inside
// the file, and where it ends the file ends or another chunk begins (fewer
// bytes than a chunk head after it are left as they are).
bool StatedLengthHolds(const uint8_t* body, uint32_t length, std::size_t left) {
    if (length > left) return false;
    const std::size_t after = left - length;
    return after < kChunkHeadSize || LooksLikeChunkTag(body + length);
}

// Whether a track head begins here, inside the bytes left.
bool TrackHeadAt(const uint8_t* at, std::size_t left) {
    return left >= kChunkHeadSize && ChunkIs(at, kTrackTag);
}

// Moves the cursor to the next track head; false (the cursor at the end) when
// none follows.
bool SkipToNextTrackHead(MidiByteCursor& file) {
    const uint8_t* end = file.Here() + file.Left();
    const uint8_t* found = std::search(file.Here(), end, kTrackTag, kTrackTag + kChunkTagSize);
    file.Skip(std::size_t(found - file.Here()));
    return found != end;
}

// Reads a track whose stated length is wrong, as the track goes: up to its
// end-of-track event, whatever the length said. True when the track ends
// there cleanly and not where its length said; the track and the bytes it
// took are then given.
bool ReadTrackToItsEnd(const uint8_t* body, uint32_t length, std::size_t left, MidiFileTrack& track,
                       std::size_t& used) {
    MidiFileTrack read;
    const TrackReading reading = ReadTrack(body, left, read);
    if (reading.error != ErrorInMidiFileReader::None || !reading.ended || reading.used == length)
        return false;
    track = std::move(read);
    used = reading.used;
    return true;
}

// Whether a stated length that seems to hold (printable bytes that are no
// track head follow where it ends) cuts an event of the track in two, while
// the track read on ends cleanly at its end-of-track event, right before a
// track head or the end of the file: the bytes after the stated end are then
// the rest of the track (the remainder of a track name), not a chunk.
bool CutsAnEventInTwo(const uint8_t* body, uint32_t length, std::size_t left) {
    if (length > left || TrackHeadAt(body + length, left - length)) return false;
    MidiFileTrack within;
    if (ReadTrack(body, length, within).error != ErrorInMidiFileReader::TruncatedEvent) return false;
    MidiFileTrack whole;
    std::size_t used = 0;
    if (!ReadTrackToItsEnd(body, length, left, whole, used)) return false;
    return used == left || TrackHeadAt(body + used, left - used);
}

ErrorInMidiFileReader ReadAll(const uint8_t* bytes, std::size_t size, MidiFileData& out, int& failedTrack) {
    if (size == 0) return ErrorInMidiFileReader::Empty;
    if (size > MidiFileReader::kMaxFileSize) return ErrorInMidiFileReader::TooLarge;
    MidiByteCursor file(bytes, size);
    if (size < kChunkHeadSize + kHeaderDataSize || !ChunkIs(bytes, "MThd"))
        return ErrorInMidiFileReader::NotMidi;
    const uint32_t headerLength = BigEndian32(bytes + 4);
    if (headerLength < kHeaderDataSize) return ErrorInMidiFileReader::NotMidi;
    file.Skip(kChunkHeadSize);
    if (headerLength > file.Left()) return ErrorInMidiFileReader::ChunkOverrun;
    const uint8_t* header = file.Here();
    file.Skip(headerLength); // a longer header keeps its extra bytes to itself
    const uint16_t format = BigEndian16(header);
    const uint16_t declaredTracks = BigEndian16(header + 2);
    if (format == 0) return ErrorInMidiFileReader::Format0;
    if (format == 2) return ErrorInMidiFileReader::Format2;
    if (format != 1) return ErrorInMidiFileReader::BadFormat;
    if (header[4] & kSmpteFlag) return ErrorInMidiFileReader::SmpteDivision;
    const uint16_t division = BigEndian16(header + 4);
    if (division == 0) return ErrorInMidiFileReader::ZeroDivision;
    if (declaredTracks == 0) return ErrorInMidiFileReader::NoTracks;
    if (declaredTracks > MidiFileReader::kMaxTracks) return ErrorInMidiFileReader::TooManyTracks;

    MidiFileData data;
    data.format = int16_t(format);
    data.division = division;
    while (int(data.tracks.size()) < declaredTracks) {
        if (file.AtEnd()) return ErrorInMidiFileReader::MissingTracks;
        if (file.Left() < kChunkHeadSize) return ErrorInMidiFileReader::ChunkOverrun;
        const uint8_t* head = file.Here();
        file.Skip(kChunkHeadSize);
        const uint32_t length = BigEndian32(head + 4);
        // A chunk longer than the rest of the file: the file ends inside it.
        const bool cut = length > file.Left();
        const std::size_t present = cut ? file.Left() : length;
        const uint8_t* body = file.Here();
        file.Skip(present);
        const int number = int(data.tracks.size()) + 1;
        if (!ChunkIs(head, "MTrk")) { // chunks of other kinds are skipped by their length
            if (!cut) continue;
            failedTrack = number;
            return ErrorInMidiFileReader::ChunkOverrun;
        }
        // A track whose length cannot be right (it runs past the file, no
        // chunk begins where it ends, or it ends inside an event of the track)
        // is read to its end-of-track event, and the next track is the next
        // track head after that event.
        std::size_t used = 0;
        MidiFileTrack track;
        const std::size_t left = present + file.Left();
        if ((!StatedLengthHolds(body, length, left) || CutsAnEventInTwo(body, length, left)) &&
            ReadTrackToItsEnd(body, length, left, track, used)) {
            data.wrongLength.push_back(number);
            data.tracks.push_back(std::move(track));
            MidiByteCursor rest(body + used, left - used);
            file = rest;
            if (!SkipToNextTrackHead(file)) break;
            continue;
        }
        // A fault inside the track stops that track only: what was read
        // before it stays, and the next track starts at its own chunk.
        const TrackReading reading = ReadTrack(body, present, track);
        const ErrorInMidiFileReader e = reading.error;
        // A length that runs past the track's end-of-track event over the
        // next track head is wrong too: the next track starts at that head.
        if (!cut && reading.ended && TrackHeadAt(body + reading.used, present - reading.used)) {
            data.wrongLength.push_back(number);
            data.tracks.push_back(std::move(track));
            MidiByteCursor rest(body + reading.used, present - reading.used + file.Left());
            file = rest;
            continue;
        }
        if (cut)
            data.damaged.push_back({number, ErrorInMidiFileReader::ChunkOverrun});
        else if (e != ErrorInMidiFileReader::None)
            data.damaged.push_back({number, e});
        data.tracks.push_back(std::move(track));
        if (cut) break; // nothing follows the end of the file
    }
    out = std::move(data);
    return ErrorInMidiFileReader::None;
}

} // namespace

MidiFileReader::Error MidiFileReader::Read(const uint8_t* bytes, std::size_t size, MidiFileData& out,
                                           int* failedTrack) {
    out = MidiFileData();
    int track = 0;
    const ErrorInMidiFileReader error =
        bytes ? ReadAll(bytes, size, out, track) : ErrorInMidiFileReader::Empty;
    if (failedTrack) *failedTrack = error == ErrorInMidiFileReader::None ? 0 : track;
    return error;
}

MidiFileReader::Error MidiFileReader::Read(const std::vector<uint8_t>& bytes, MidiFileData& out,
                                           int* failedTrack) {
    return Read(bytes.data(), bytes.size(), out, failedTrack);
}

MidiFileReader::Error MidiFileReader::ReadFile(const std::string& path, MidiFileData& out, int* failedTrack) {
    out = MidiFileData();
    if (failedTrack) *failedTrack = 0;
    // A folder opens as a stream on some systems and tells a size that is no
    // file's: it is named for what it is.
    std::error_code fault;
    if (std::filesystem::is_directory(path, fault)) return ErrorInMidiFileReader::Folder;
    if (!std::filesystem::is_regular_file(path, fault)) return ErrorInMidiFileReader::CannotOpen;
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    if (!stream) return ErrorInMidiFileReader::CannotOpen;
    const std::streamoff size = stream.tellg();
    if (size < 0) return ErrorInMidiFileReader::CannotOpen;
    if (std::size_t(size) > kMaxFileSize) return ErrorInMidiFileReader::TooLarge;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    stream.seekg(0);
    if (size > 0 && !stream.read(reinterpret_cast<char*>(bytes.data()), size))
        return ErrorInMidiFileReader::CannotOpen;
    return Read(bytes, out, failedTrack);
}

namespace {

const std::string kInvalidMidiFile = "Fichier MIDI non valide!";
const std::string kImportedWithDamage =
    "Le fichier MIDI est importé, mais une de ses pistes est endommagée :";
const std::string kImportedWithDamages =
    "Le fichier MIDI est importé, mais certaines de ses pistes sont endommagées :";
const std::string kImportedWithWrongLength =
    "Le fichier MIDI est importé, mais une de ses pistes annonce une longueur fausse :";
const std::string kImportedWithWrongLengths =
    "Le fichier MIDI est importé, mais certaines de ses pistes annoncent une longueur fausse :";
// How many tracks a file has when the caller does not know (the file was refused).
constexpr int kTrackCountUnknown = 0;

// A track as the user counts them: the first track of a file of several
// holds the tempo and the meters and is no part of the music, the music's
// tracks count from 1 after it (the third track of the file is the one
// imported as the second staff when each track gives one). `number` is the
// track's place in the file, from 1.
std::string TrackNameInMidiFileReader(int number, int trackCount) {
    if (trackCount == 1) return "piste 1";
    if (number == 1) return "piste de tempo";
    return "piste " + std::to_string(number - 1);
}

// What is wrong with a file (or with one of its tracks when `track` names it,
// as " (piste n)"), after the line that says the file is not valid.
std::string FaultOfMidiFile(ErrorInMidiFileReader error, const std::string& track) {
    switch (error) {
    case ErrorInMidiFileReader::None:
    case ErrorInMidiFileReader::Format0:
    case ErrorInMidiFileReader::Format2:
    case ErrorInMidiFileReader::CannotOpen:
    case ErrorInMidiFileReader::Folder:
        break;
    case ErrorInMidiFileReader::Empty:
        return "Le fichier est vide.";
    case ErrorInMidiFileReader::TooLarge:
        return "Le fichier dépasse 64 Mo.";
    case ErrorInMidiFileReader::NotMidi:
        return "Ce n'est pas un fichier MIDI standard.";
    case ErrorInMidiFileReader::BadFormat:
        return "Format de fichier inconnu.";
    case ErrorInMidiFileReader::ZeroDivision:
        return "La résolution (divisions par noire) vaut 0.";
    case ErrorInMidiFileReader::SmpteDivision:
        return "Les fichiers à temps SMPTE ne peuvent pas être importés.";
    case ErrorInMidiFileReader::NoTracks:
        return "Le fichier ne contient aucune piste.";
    case ErrorInMidiFileReader::TooManyTracks:
        return "Le fichier annonce plus de " + std::to_string(MidiFileReader::kMaxTracks) + " pistes.";
    case ErrorInMidiFileReader::MissingTracks:
        return "Le fichier contient moins de pistes qu'il n'en annonce.";
    case ErrorInMidiFileReader::ChunkOverrun:
        return "Un bloc dépasse la fin du fichier" + track + ".";
    case ErrorInMidiFileReader::TruncatedEvent:
        return "Un événement est coupé par la fin de sa piste" + track + ".";
    case ErrorInMidiFileReader::LongQuantity:
        return "Un nombre de longueur variable dépasse quatre octets" + track + ".";
    case ErrorInMidiFileReader::NoRunningStatus:
        return "Une donnée arrive sans octet d'état" + track + ".";
    case ErrorInMidiFileReader::BadDataByte:
        return "Une donnée dépasse 127" + track + ".";
    case ErrorInMidiFileReader::BadStatus:
        return "Octet d'état inconnu" + track + ".";
    case ErrorInMidiFileReader::TooLong:
        return "La piste est trop longue" + track + ".";
    }
    return std::string();
}

// The sentence that names a track whose chunk states a wrong length.
std::string WrongLengthOf(const std::string& track) {
    return "La longueur annoncée de la " + track + " est fausse.";
}

} // namespace

std::string MidiFileReader::Message(ErrorInMidiFileReader error, int failedTrack) {
    switch (error) {
    case ErrorInMidiFileReader::None:
        return std::string();
    case ErrorInMidiFileReader::Format0:
        return "Impossible d'importer des fichiers MIDI de format 0";
    case ErrorInMidiFileReader::Format2:
        return "Impossible d'importer des fichiers MIDI de format 2";
    case ErrorInMidiFileReader::CannotOpen:
        return "Impossible d'ouvrir le fichier MIDI.";
    case ErrorInMidiFileReader::Folder:
        return "Impossible d'ouvrir le fichier MIDI : le chemin donné est un dossier.";
    default:
        break;
    }
    const std::string track = failedTrack > 0
                                  ? " (" + TrackNameInMidiFileReader(failedTrack, kTrackCountUnknown) + ")"
                                  : std::string();
    const std::string fault = FaultOfMidiFile(error, track);
    return fault.empty() ? kInvalidMidiFile : kInvalidMidiFile + "\n" + fault;
}

std::string MidiFileReader::DamageMessage(const MidiFileData& data) {
    if (data.damaged.empty() && data.wrongLength.empty()) return std::string();
    std::string text;
    if (!data.damaged.empty())
        text = data.damaged.size() == 1 ? kImportedWithDamage : kImportedWithDamages;
    else
        text = data.wrongLength.size() == 1 ? kImportedWithWrongLength : kImportedWithWrongLengths;
    const int count = int(data.tracks.size());
    for (const MidiTrackDamage& damage : data.damaged) {
        const std::string name = TrackNameInMidiFileReader(damage.track, count);
        text += "\n" + FaultOfMidiFile(damage.error, " (" + name + ")") + " La " + name +
                " est importée jusqu'à cet endroit.";
    }
    for (int track : data.wrongLength)
        text += "\n" + WrongLengthOf(TrackNameInMidiFileReader(track, count)) +
                " Elle est importée jusqu'à son événement de fin de piste.";
    if (data.damaged.empty()) return text;
    return text + "\nLes autres pistes sont importées entières.";
}

std::string MidiFileReader::TrackFaults(const MidiFileData& data) {
    std::string text;
    const int count = int(data.tracks.size());
    const auto line = [&text](const std::string& fault) { text += (text.empty() ? "" : "\n") + fault; };
    for (const MidiTrackDamage& damage : data.damaged)
        line(FaultOfMidiFile(damage.error, " (" + TrackNameInMidiFileReader(damage.track, count) + ")"));
    for (int track : data.wrongLength)
        line(WrongLengthOf(TrackNameInMidiFileReader(track, count)));
    return text;
}
