// The Standard MIDI File reader: a good file read whole, damaged or hostile
// files refused with the error that names what is wrong, and a damaged track
// read up to its fault while the other tracks are read whole.
#include "SmfBytes.h"

#include "midi/MidiFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace smf;
using Error = MidiFileReader::Error;

namespace {

// The delta times of the second track add up to 490: 480 before the first note is released and 10
// before the last note starts. The test that follows counts these events and checks their ticks,
// and the truncation test further down cuts these same bytes at each length, so an event added
// here changes the sizes and ticks expected there.
Bytes GoodFile() {
    Bytes conductor = Meter(0, 3, 2);
    Append(conductor, Tempo(0, 500000));
    // A meta event states its own length: type 03, then 3, then exactly three letters. If the
    // count and the letters disagreed, the reader would look for the next delta time at the wrong
    // byte.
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
    // The division 0x01E0 is 1 * 256 + 224 = 480. Its low byte is above 127, so a reader that took
    // it as signed would add -32 and arrive at 224.
    return File(conductor, {notes}, 0x01E0);
}

} // namespace

TEST(MidiFileReaderTest, AGoodFileIsReadWithRunningStatusAcrossMetaAndSysEx) {
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(GoodFile(), data), Error::None);
    EXPECT_EQ(data.format, 1);
    EXPECT_EQ(data.division, 480); // 01 E0, both bytes unsigned
    ASSERT_EQ(data.tracks.size(), 2u);
    // Meter, tempo and name. The end-of-track event that closes a chunk is not counted among the
    // events.
    ASSERT_EQ(data.tracks[0].events.size(), 3u);
    EXPECT_EQ(data.tracks[0].events[2].data, "Abc");
    const auto& ev = data.tracks[1].events;
    // The system-exclusive event leaves no entry, so the text stands at index 5 and the last note
    // at index 6.
    ASSERT_EQ(ev.size(), 7u); // program, 4 notes, text, running-status note
    EXPECT_EQ(ev[2].status, 0x90);
    EXPECT_EQ(ev[2].data1, 64);
    EXPECT_EQ(ev[3].tick, 480);
    EXPECT_EQ(ev[3].data2, 0);
    EXPECT_EQ(ev[6].status, 0x90);
    EXPECT_EQ(ev[6].data1, 67);
    // Ticks are running sums of the delta times, counted from the start of the track: 480 + 10.
    EXPECT_EQ(ev[6].tick, 490);
}

TEST(MidiFileReaderTest, ALongerHeaderAndForeignChunksAreSkippedByTheirLengths) {
    // The header states a length of 8, two more than the six bytes of format, track count and
    // division. Unless the reader steps over AA BB by that length, it looks for the next chunk
    // name two bytes too early.
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 1, 0, 2, 0, 96, 0xAA, 0xBB};
    // An unknown chunk of two bytes. It does not count towards the two tracks the header
    // announces.
    Append(file, {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2});
    Append(file, Track(Tempo(0, 600000)));
    Append(file, Track(Note(0, 72, 96)));
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(file, data), Error::None);
    EXPECT_EQ(data.division, 96);
    EXPECT_EQ(data.tracks.size(), 2u);
}

namespace {

// Joins the chunks behind the header just as they are. The track count in the header is not
// adjusted, which lets a case claim three tracks and supply one.
Bytes WithTracks(const Bytes& header, std::initializer_list<Bytes> chunks) {
    Bytes out = header;
    for (const Bytes& c : chunks)
        Append(out, c);
    return out;
}

} // namespace

TEST(MidiFileReaderTest, DamagedFilesAreRefusedWithTheirReason) {
    // Each case is refused as a whole. In the SMPTE case the top bit of 0xE728 is set: E7 is -25
    // as a signed byte, for 25 frames a second, and 0x28 gives 40 ticks a frame. The case claiming
    // 5000 tracks supplies only one and still expects TooManyTracks, so the limit has to be tested
    // before the chunks are counted. The last chunk claims 0x1000 = 4096 bytes and has one.
    const struct {
        const char* name;
        Bytes bytes;
        Error error;
    } cases[] = {
        {"zero bytes", {}, Error::Empty},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0}, Error::NotMidi},
        {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, Error::NotMidi},
        {"header length 5", {'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 1, 0, 1, 1, 0xE0}, Error::NotMidi},
        {"format 0", WithTracks(Header(0, 1, 480), {Track({})}), Error::Format0},
        {"format 2", WithTracks(Header(2, 1, 480), {Track({})}), Error::Format2},
        {"format 7", WithTracks(Header(7, 1, 480), {Track({})}), Error::BadFormat},
        {"division 0", WithTracks(Header(1, 1, 0), {Track({})}), Error::ZeroDivision},
        {"SMPTE timing", WithTracks(Header(1, 1, 0xE728), {Track({})}), Error::SmpteDivision},
        {"no track", Header(1, 0, 480), Error::NoTracks},
        {"thousands of tracks", WithTracks(Header(1, 5000, 480), {Track({})}), Error::TooManyTracks},
        {"fewer tracks than claimed", WithTracks(Header(1, 3, 480), {Track({})}), Error::MissingTracks},
        {"chunk head cut short", WithTracks(Header(1, 1, 480), {{'M', 'T', 'r', 'k', 0, 0}}),
         Error::ChunkOverrun},
        {"foreign chunk past the end",
         WithTracks(Header(1, 1, 480), {{'X', 'Y', 'Z', 'W', 0, 0, 0x10, 0, 1}}), Error::ChunkOverrun},
    };
    for (const auto& c : cases) {
        MidiFileData data;
        EXPECT_EQ(MidiFileReader::Read(c.bytes, data), c.error) << c.name;
        // A refused file hands over no tracks, so a caller cannot mistake a partial result for an
        // import.
        EXPECT_TRUE(data.tracks.empty()) << c.name;
        EXPECT_FALSE(MidiFileReader::Message(c.error).empty()) << c.name;
    }
}

// A fault inside a track stops that track: the file is read, the events
// before the fault are kept and the track is named as damaged.
TEST(MidiFileReaderTest, AFaultInsideATrackStopsThatTrackOnly) {
    // The chunk claims 0x1000 = 4096 bytes and only four follow, which make one whole note-on.
    // That event is kept and the overrun is reported after it.
    Bytes chunkPastEnd = Header(1, 1, 480);
    // The file ends inside the track, before any end-of-track event.
    Append(chunkPastEnd, {'M', 'T', 'r', 'k', 0, 0, 0x10, 0, 0, 0x90, 60, 100});
    // The length bytes 8F FF FF 7F carry seven bits each and give 0x1FFFFFF = 33554431. The
    // quantity itself is well formed, four bytes long, so the fault lies only in how far it
    // reaches past the chunk. The reader has to compare it with the bytes left before it takes any
    // text.
    Bytes hugeMeta = Header(1, 1, 480);
    Append(hugeMeta, Track(At(0, {0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F}), false));
    // eventsKept counts what was read before the fault. A track passed with false has no
    // end-of-track event after its bytes; otherwise the 0 that begins that event would complete
    // the quantity 81 81 and nothing would be cut short. The meta event in the running status case
    // is kept, hence 1, but it sets no status that the bytes 60, 100 could reuse.
    const struct {
        const char* name;
        Bytes bytes;
        Error error;
        std::size_t eventsKept;
    } cases[] = {
        {"chunk length past the end of the file", chunkPastEnd, Error::ChunkOverrun, 1},
        {"quantity of five bytes",
         WithTracks(Header(1, 1, 480), {Track({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF})}), Error::LongQuantity,
         0},
        {"quantity cut by the chunk", WithTracks(Header(1, 1, 480), {Track({0x81, 0x81}, false)}),
         Error::TruncatedEvent, 0},
        {"running status at the start", WithTracks(Header(1, 1, 480), {Track(At(0, {60, 100}))}),
         Error::NoRunningStatus, 0},
        {"running status after a meta event only",
         WithTracks(Header(1, 1, 480), {Track(At(0, {0xFF, 0x01, 0x00, 0x00, 60, 100}))}),
         Error::NoRunningStatus, 1},
        {"data byte of 200", WithTracks(Header(1, 1, 480), {Track(At(0, {0x90, 200, 100}))}),
         Error::BadDataByte, 0},
        {"note cut by the chunk", WithTracks(Header(1, 1, 480), {Track(At(0, {0x90, 60}), false)}),
         Error::TruncatedEvent, 0},
        {"meta length past the chunk", hugeMeta, Error::TruncatedEvent, 0},
        {"system common status after a note", WithTracks(Header(1, 1, 480), {Track([] {
                                                             // A note yields two events, on and off, so the two
                                                             // kept are those of key 60. The note on key 62 after
                                                             // the F3 must not appear, since reading does not
                                                             // resume inside a damaged track.
                                                             Bytes b = Note(0, 60, 480);
                                                             Append(b, At(0, {0xF3, 1}));
                                                             Append(b, Note(0, 62, 480));
                                                             return b;
                                                         }())}),
         Error::BadStatus, 2},
        {"sysex length past the chunk", WithTracks(Header(1, 1, 480), {Track(At(0, {0xF0, 0x7F, 1}), false)}),
         Error::TruncatedEvent, 0},
        {"ticks beyond range", WithTracks(Header(1, 1, 480), {Track([] {
                                              // Each step is 0x0FFFFFFF = 268435455 ticks, the
                                              // largest quantity four bytes can hold. Eight steps
                                              // make 2147483640, just within a signed 32-bit
                                              // integer, and the ninth would pass it. The reader
                                              // stops well before: four events, at up to
                                              // 1073741820 ticks, are kept and the fifth is
                                              // refused.
                                              Bytes b;
                                              for (int i = 0; i < 9; ++i)
                                                  Append(b, At(0x0FFFFFFF, {0xFF, 0x01, 0x00}));
                                              return b;
                                          }())}),
         Error::TooLong, 4},
    };
    for (const auto& c : cases) {
        MidiFileData data;
        // The file as a whole succeeds; the fault is found only in the damaged list. A caller that
        // checks nothing but the returned error would miss it.
        ASSERT_EQ(MidiFileReader::Read(c.bytes, data), Error::None) << c.name;
        ASSERT_EQ(data.tracks.size(), 1u) << c.name;
        EXPECT_EQ(data.tracks[0].events.size(), c.eventsKept) << c.name;
        ASSERT_EQ(data.damaged.size(), 1u) << c.name;
        // The stored track number counts from 1 in file order.
        EXPECT_EQ(data.damaged[0].track, 1) << c.name;
        EXPECT_EQ(data.damaged[0].error, c.error) << c.name;
        const std::string message = MidiFileReader::DamageMessage(data);
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the sentence.
        EXPECT_EQ(message.rfind("Le fichier MIDI est importé, mais une de ses pistes est endommagée :", 0),
                  0u)
            << c.name;
        // In a file of a single track, track 1 is named piste 1. In the files of several tracks
        // below, the first is the tempo track and the number shown is one lower than the stored
        // one.
        EXPECT_NE(message.find("(piste 1)"), std::string::npos) << c.name << ": " << message;
    }
}

// Four tracks, the third with the undefined status byte F4 after its first
// note: the third track keeps that note, the fourth is read whole.
TEST(MidiFileReaderTest, TheTracksAfterADamagedOneAreReadFromTheirOwnChunks) {
    Bytes third = Note(0, 64, 480);
    Append(third, At(0, {0xF4}));
    Append(third, Note(0, 65, 480));
    Bytes fourth = Note(0, 48, 480);
    Append(fourth, Note(0, 50, 480));
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(File(Meter(0, 4, 2), {Note(0, 60, 960), third, fourth}), data),
              Error::None);
    ASSERT_EQ(data.tracks.size(), 4u);
    // The tracks ahead of the damaged one are whole too: one note, on and off.
    EXPECT_EQ(data.tracks[1].events.size(), 2u);
    ASSERT_EQ(data.tracks[2].events.size(), 2u);
    EXPECT_EQ(data.tracks[2].events[0].data1, 64);
    // The end tick is that of the last event kept, the release of the first note. The note on key
    // 65 behind the fault adds nothing to it.
    EXPECT_EQ(data.tracks[2].endTick, 480);
    EXPECT_EQ(data.tracks[3].events.size(), 4u);
    ASSERT_EQ(data.damaged.size(), 1u);
    // The third chunk of the file is stored as 3, while the message further down calls it piste 2.
    EXPECT_EQ(data.damaged[0].track, 3);
    EXPECT_EQ(data.damaged[0].error, Error::BadStatus);
    // Named as the user counts the tracks: the second of the music, after the tempo track.
    EXPECT_EQ(MidiFileReader::DamageMessage(data),
              "Le fichier MIDI est importé, mais une de ses pistes est endommagée :\n"
              "Octet d'état inconnu (piste 2). La piste 2 est importée jusqu'à cet endroit.\n"
              "Les autres pistes sont importées entières.");
    EXPECT_EQ(MidiFileReader::TrackFaults(data), "Octet d'état inconnu (piste 2).");
}

TEST(MidiFileReaderTest, EveryTruncationOfAGoodFileIsRefusedOrReadAsDamagedWithoutOverrun) {
    const Bytes good = GoodFile();
    // The full size is left out, because the whole file reads without damage and would fail the
    // check below.
    for (std::size_t size = 0; size < good.size(); ++size) {
        // A copy of exactly `size` bytes, so that a read past it is seen by the sanitizers.
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(size));
        MidiFileData data;
        // Any refusal will do here, since the right error depends on where the cut falls. What is
        // tested is the other outcome: a cut file that is accepted.
        if (MidiFileReader::Read(cut, data) != Error::None) continue;
        // An accepted file must own up to what it lost, even when only the last byte of the
        // end-of-track event is gone.
        ASSERT_FALSE(data.damaged.empty()) << size;
        // The damaged track is the last one read, as nothing can follow the place where the file
        // stops.
        EXPECT_EQ(data.damaged.back().track, int(data.tracks.size())) << size;
        EXPECT_EQ(data.damaged.back().error, Error::ChunkOverrun) << size;
    }
}

TEST(MidiFileReaderTest, MessagesAreFrenchAndNameTheTrack) {
    EXPECT_EQ(MidiFileReader::Message(Error::Format0), "Impossible d'importer des fichiers MIDI de format 0");
    // The number passed is the stored one, from 1 in file order: 3 gives piste 2, and 1 gives the
    // tempo track, which has no number of its own.
    const std::string text = MidiFileReader::Message(Error::TruncatedEvent, 3);
    EXPECT_EQ(text.rfind("Fichier MIDI non valide!", 0), 0u);
    EXPECT_NE(text.find("(piste 2)"), std::string::npos) << "the third track, the music's second";
    EXPECT_NE(MidiFileReader::Message(Error::TruncatedEvent, 1).find("(piste de tempo)"), std::string::npos);
}

// A track chunk whose stated length cannot be right is read to its
// end-of-track event and the next track is read from the track head after
// it; a length that can be right is trusted, with or without an end-of-track
// event where it ends.
TEST(MidiFileReaderTest, ATrackOfWrongStatedLengthIsReadToItsEndOfTrack) {
    // Two events, meter and tempo, which is the count the loop below expects of the first track in
    // each case.
    const Bytes conductor = [] {
        Bytes b = Meter(0, 3, 2);
        Append(b, Tempo(0, 500000));
        return b;
    }();
    const Bytes notes = Note(0, 60, 480);
    // Three tracks, the one at `index` (from 0) stating `length`.
    const auto stating = [&](std::size_t index, uint32_t length) {
        Bytes file = Header(1, 3, 480);
        const Bytes bodies[] = {conductor, notes, Note(0, 48, 960)};
        // An index of 3 matches none of the three tracks, so stating(3, 0) builds the file with
        // its true lengths.
        for (std::size_t i = 0; i < 3; ++i) {
            Bytes track = Track(bodies[i]);
            if (i == index) {
                const Bytes stated = Be32(length);
                // The length field follows the four letters of the chunk name, at bytes 4 to 7.
                // Only these are overwritten: the events and the end-of-track event stay in place
                // for the reader to find.
                std::copy(stated.begin(), stated.end(), track.begin() + 4);
            }
            Append(file, track);
        }
        return file;
    };
    // The extra chunk lies beyond the tracks the header announces. It must neither become a third
    // track nor make the length of the last track look wrong.
    Bytes foreignAfter = File(conductor, {notes});
    Append(foreignAfter, {'X', 'F', 'I', 'L', 0, 0, 0, 2, 1, 2});
    // The fourth case is the subtle one. The true length of the first track is conductor.size() +
    // 4, the 4 being its end-of-track event. Adding the whole next chunk makes the stated length
    // end exactly where the third chunk begins, so a check that a chunk head follows is not
    // enough: the end-of-track event found earlier has to count. The numbers in wrongLength run
    // from 1 in file order.
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<int> wrongLength;
        std::size_t tracks;
    } cases[] = {
        {"conductor of length 0", stating(0, 0), {1}, 3},
        {"conductor of length 4", stating(0, 4), {1}, 3},
        {"conductor of length 0x10000", stating(0, 0x10000), {1}, 3},
        {"conductor over the next track",
         stating(0, uint32_t(conductor.size() + 4 + Track(notes).size())),
         {1},
         3},
        {"note track of length 3", stating(1, 3), {2}, 3},
        {"last track past the end of the file", stating(2, 0x7FFFFFFF), {3}, 3},
        {"lengths that hold", stating(3, 0), {}, 3},
        {"a foreign chunk after the tracks", foreignAfter, {}, 2},
    };
    for (const auto& c : cases) {
        MidiFileData data;
        ASSERT_EQ(MidiFileReader::Read(c.bytes, data), Error::None) << c.name;
        // A wrong length is kept apart from damage, because the track was read to its end and no
        // event is lost.
        EXPECT_TRUE(data.damaged.empty()) << c.name;
        EXPECT_EQ(data.wrongLength, c.wrongLength) << c.name;
        ASSERT_EQ(data.tracks.size(), c.tracks) << c.name;
        // The same counts hold whichever track states the wrong length, so the tracks beside it
        // are neither swallowed nor shifted.
        EXPECT_EQ(data.tracks[0].events.size(), 2u) << c.name;
        EXPECT_EQ(data.tracks[1].events.size(), 2u) << c.name;
        EXPECT_EQ(data.tracks[1].endTick, 480) << c.name;
    }
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(stating(1, 3), data), Error::None);
    EXPECT_EQ(MidiFileReader::DamageMessage(data),
              "Le fichier MIDI est importé, mais une de ses pistes annonce une longueur fausse :\n"
              "La longueur annoncée de la piste 1 est fausse. Elle est importée jusqu'à son événement de fin "
              "de piste.");
    // The short form holds only the fault, without the opening sentence and without what was
    // imported.
    EXPECT_EQ(MidiFileReader::TrackFaults(data), "La longueur annoncée de la piste 1 est fausse.");
}
