// The Standard MIDI File reader: a good file read whole, and damaged or
// hostile files refused with the error that names what is wrong.
#include "SmfBytes.h"

#include "midi/MidiFileReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace smf;
using Error = MidiFileReader::Error;

namespace {

Bytes GoodFile() {
    Bytes conductor = Meter(0, 3, 2);
    Append(conductor, Tempo(0, 500000));
    Append(conductor, At(0, {0xFF, 0x03, 0x03, 'A', 'b', 'c'}));
    // Running status: one 0x90 status, then two notes on and off with velocity 0.
    Bytes notes = At(0, {0xC0, 5});
    Append(notes, At(0, {0x90, 60, 100}));
    Append(notes, At(0, {64, 90}));
    Append(notes, At(480, {60, 0}));
    Append(notes, At(0, {64, 0}));
    // A system-exclusive event skipped whole, then a meta event: running status survives both.
    Append(notes, At(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}));
    Append(notes, At(0, {0xFF, 0x01, 0x01, 'x'}));
    Append(notes, At(10, {67, 80}));
    return File(conductor, {notes}, 0x01E0);
}

} // namespace

TEST(MidiFileReaderTest, AGoodFileIsReadWithRunningStatusAcrossMetaAndSysEx) {
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(GoodFile(), data), Error::None);
    EXPECT_EQ(data.format, 1);
    EXPECT_EQ(data.division, 480); // 01 E0, both bytes unsigned
    ASSERT_EQ(data.tracks.size(), 2u);
    ASSERT_EQ(data.tracks[0].events.size(), 3u);
    EXPECT_EQ(data.tracks[0].events[2].data, "Abc");
    const auto& ev = data.tracks[1].events;
    ASSERT_EQ(ev.size(), 7u); // program, 4 notes, text, running-status note
    EXPECT_EQ(ev[2].status, 0x90);
    EXPECT_EQ(ev[2].data1, 64);
    EXPECT_EQ(ev[3].tick, 480);
    EXPECT_EQ(ev[3].data2, 0);
    EXPECT_EQ(ev[6].status, 0x90);
    EXPECT_EQ(ev[6].data1, 67);
    EXPECT_EQ(ev[6].tick, 490);
}

TEST(MidiFileReaderTest, ALongerHeaderAndForeignChunksAreSkippedByTheirLengths) {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 1, 0, 2, 0, 96, 0xAA, 0xBB};
    Append(file, {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2});
    Append(file, Track(Tempo(0, 600000)));
    Append(file, Track(Note(0, 72, 96)));
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(file, data), Error::None);
    EXPECT_EQ(data.division, 96);
    EXPECT_EQ(data.tracks.size(), 2u);
}

TEST(MidiFileReaderTest, DamagedFilesAreRefusedWithTheirReason) {
    auto withTracks = [](const Bytes& header, std::initializer_list<Bytes> chunks) {
        Bytes out = header;
        for (const Bytes& c : chunks)
            Append(out, c);
        return out;
    };
    Bytes chunkPastEnd = Header(1, 1, 480);
    Append(chunkPastEnd, {'M', 'T', 'r', 'k', 0, 0, 0x10, 0, 0, 0xFF, 0x2F, 0});
    Bytes hugeMeta = Header(1, 1, 480);
    Append(hugeMeta, Track(At(0, {0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F}), false));
    const struct {
        const char* name;
        Bytes bytes;
        Error error;
    } cases[] = {
        {"zero bytes", {}, Error::Empty},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0}, Error::NotMidi},
        {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, Error::NotMidi},
        {"header length 5", {'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 1, 0, 1, 1, 0xE0}, Error::NotMidi},
        {"format 0", withTracks(Header(0, 1, 480), {Track({})}), Error::Format0},
        {"format 2", withTracks(Header(2, 1, 480), {Track({})}), Error::Format2},
        {"format 7", withTracks(Header(7, 1, 480), {Track({})}), Error::BadFormat},
        {"division 0", withTracks(Header(1, 1, 0), {Track({})}), Error::ZeroDivision},
        {"SMPTE timing", withTracks(Header(1, 1, 0xE728), {Track({})}), Error::SmpteDivision},
        {"no track", Header(1, 0, 480), Error::NoTracks},
        {"thousands of tracks", withTracks(Header(1, 5000, 480), {Track({})}), Error::TooManyTracks},
        {"fewer tracks than claimed", withTracks(Header(1, 3, 480), {Track({})}), Error::MissingTracks},
        {"chunk length past the end", chunkPastEnd, Error::ChunkOverrun},
        {"quantity of five bytes",
         withTracks(Header(1, 1, 480), {Track({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF})}), Error::LongQuantity},
        {"quantity cut by the chunk", withTracks(Header(1, 1, 480), {Track({0x81, 0x81}, false)}),
         Error::TruncatedEvent},
        {"running status at the start", withTracks(Header(1, 1, 480), {Track(At(0, {60, 100}))}),
         Error::NoRunningStatus},
        {"running status after a meta event only",
         withTracks(Header(1, 1, 480), {Track(At(0, {0xFF, 0x01, 0x00, 0x00, 60, 100}))}),
         Error::NoRunningStatus},
        {"data byte of 200", withTracks(Header(1, 1, 480), {Track(At(0, {0x90, 200, 100}))}),
         Error::BadDataByte},
        {"note cut by the chunk", withTracks(Header(1, 1, 480), {Track(At(0, {0x90, 60}), false)}),
         Error::TruncatedEvent},
        {"meta length past the chunk", hugeMeta, Error::TruncatedEvent},
        {"system common status", withTracks(Header(1, 1, 480), {Track(At(0, {0xF3, 1}))}), Error::BadStatus},
        {"sysex length past the chunk", withTracks(Header(1, 1, 480), {Track(At(0, {0xF0, 0x7F, 1}), false)}),
         Error::TruncatedEvent},
        {"ticks beyond range", withTracks(Header(1, 1, 480), {Track([] {
                                              Bytes b;
                                              for (int i = 0; i < 9; ++i)
                                                  Append(b, At(0x0FFFFFFF, {0xFF, 0x01, 0x00}));
                                              return b;
                                          }())}),
         Error::TooLong},
    };
    for (const auto& c : cases) {
        MidiFileData data;
        EXPECT_EQ(MidiFileReader::Read(c.bytes, data), c.error) << c.name;
        EXPECT_TRUE(data.tracks.empty()) << c.name;
        EXPECT_FALSE(MidiFileReader::Message(c.error).empty()) << c.name;
    }
}

TEST(MidiFileReaderTest, EveryTruncationOfAGoodFileIsRefusedOrReadWithoutOverrun) {
    const Bytes good = GoodFile();
    for (std::size_t size = 0; size < good.size(); ++size) {
        // A copy of exactly `size` bytes, so that a read past it is seen by the sanitizers.
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(size));
        MidiFileData data;
        EXPECT_NE(MidiFileReader::Read(cut, data), Error::None) << size;
    }
}

TEST(MidiFileReaderTest, MessagesAreFrenchAndNameTheTrack) {
    EXPECT_EQ(MidiFileReader::Message(Error::Format0), "Impossible d'importer des fichiers MIDI de format 0");
    const std::string text = MidiFileReader::Message(Error::TruncatedEvent, 3);
    EXPECT_EQ(text.rfind("Fichier MIDI non valide!", 0), 0u);
    EXPECT_NE(text.find("piste 3"), std::string::npos);
}
