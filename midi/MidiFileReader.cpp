#include "midi/MidiFileReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

using ErrorInMidiFileReader = MidiFileReader::Error;

constexpr std::size_t kChunkHeadSize = 8;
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

// The events of one track chunk, read inside the chunk's bytes.
ErrorInMidiFileReader ReadTrack(const uint8_t* bytes, std::size_t size, MidiFileTrack& track) {
    MidiByteCursor cursor(bytes, size);
    int64_t tick = 0;
    uint8_t runningStatus = 0; // the last channel status; meta and sysex leave it
    while (!cursor.AtEnd()) {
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
        bool ended = false;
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

bool ChunkIs(const uint8_t* head, const char* tag) {
    return std::memcmp(head, tag, 4) == 0;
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
        if (length > file.Left()) {
            failedTrack = int(data.tracks.size()) + 1;
            return ErrorInMidiFileReader::ChunkOverrun;
        }
        const uint8_t* body = file.Here();
        file.Skip(length);
        if (!ChunkIs(head, "MTrk")) continue; // chunks of other kinds are skipped by their length
        MidiFileTrack track;
        if (ErrorInMidiFileReader e = ReadTrack(body, length, track); e != ErrorInMidiFileReader::None) {
            failedTrack = int(data.tracks.size()) + 1;
            return e;
        }
        data.tracks.push_back(std::move(track));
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

std::string MidiFileReader::Message(ErrorInMidiFileReader error, int failedTrack) {
    const std::string invalid = "Fichier MIDI non valide!";
    const std::string track =
        failedTrack > 0 ? " (piste " + std::to_string(failedTrack) + ")" : std::string();
    switch (error) {
    case ErrorInMidiFileReader::None:
        return std::string();
    case ErrorInMidiFileReader::Format0:
        return "Impossible d'importer des fichiers MIDI de format 0";
    case ErrorInMidiFileReader::Format2:
        return "Impossible d'importer des fichiers MIDI de format 2";
    case ErrorInMidiFileReader::CannotOpen:
        return "Impossible d'ouvrir le fichier MIDI.";
    case ErrorInMidiFileReader::Empty:
        return invalid + "\nLe fichier est vide.";
    case ErrorInMidiFileReader::TooLarge:
        return invalid + "\nLe fichier dépasse 64 Mo.";
    case ErrorInMidiFileReader::NotMidi:
        return invalid + "\nCe n'est pas un fichier MIDI standard.";
    case ErrorInMidiFileReader::BadFormat:
        return invalid + "\nFormat de fichier inconnu.";
    case ErrorInMidiFileReader::ZeroDivision:
        return invalid + "\nLa résolution (divisions par noire) vaut 0.";
    case ErrorInMidiFileReader::SmpteDivision:
        return invalid + "\nLes fichiers à temps SMPTE ne peuvent pas être importés.";
    case ErrorInMidiFileReader::NoTracks:
        return invalid + "\nLe fichier ne contient aucune piste.";
    case ErrorInMidiFileReader::TooManyTracks:
        return invalid + "\nLe fichier annonce plus de " + std::to_string(kMaxTracks) + " pistes.";
    case ErrorInMidiFileReader::MissingTracks:
        return invalid + "\nLe fichier contient moins de pistes qu'il n'en annonce.";
    case ErrorInMidiFileReader::ChunkOverrun:
        return invalid + "\nUn bloc dépasse la fin du fichier" + track + ".";
    case ErrorInMidiFileReader::TruncatedEvent:
        return invalid + "\nUn événement est coupé par la fin de sa piste" + track + ".";
    case ErrorInMidiFileReader::LongQuantity:
        return invalid + "\nUn nombre de longueur variable dépasse quatre octets" + track + ".";
    case ErrorInMidiFileReader::NoRunningStatus:
        return invalid + "\nUne donnée arrive sans octet d'état" + track + ".";
    case ErrorInMidiFileReader::BadDataByte:
        return invalid + "\nUne donnée dépasse 127" + track + ".";
    case ErrorInMidiFileReader::BadStatus:
        return invalid + "\nOctet d'état inconnu" + track + ".";
    case ErrorInMidiFileReader::TooLong:
        return invalid + "\nLa piste est trop longue" + track + ".";
    }
    return invalid;
}
