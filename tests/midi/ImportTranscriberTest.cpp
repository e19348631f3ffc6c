// The transcription of note tracks: quantisation, chords, rests across bar
// lines, ties, dots and tuplets, read from small hand-built files.
#include "SmfBytes.h"

#include "midi/ImportMeasureMap.h"
#include "midi/ImportTranscriber.h"
#include "midi/MidiFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

using namespace smf;

namespace {

// A voice as "keys/value[dots][tN:M][~]" per symbol, measures separated by " | ".
std::string Describe(const TranscribedVoice& voice) {
    std::string text;
    int32_t measure = 0;
    for (const TranscribedSymbol& s : voice.symbols) {
        if (!text.empty()) text += s.measure != measure ? " | " : " ";
        measure = s.measure;
        std::string keys;
        bool tie = false;
        for (const TranscribedNote& n : s.notes) {
            keys += (keys.empty() ? "" : "+") + std::to_string(n.key);
            tie |= n.tieToNext;
        }
        text += (s.rest ? "r" : keys) + "/" + std::to_string(s.value) + std::string(std::size_t(s.dots), '.');
        if (s.tupletDen > 1) text += "t" + std::to_string(s.tupletDen) + ":" + std::to_string(s.tupletNum);
        if (tie) text += "~";
    }
    return text;
}

struct Imported {
    ImportMeasureMap map;
    TranscribedTrack track;
};

Imported TranscribeInImportTranscriberTest(const Bytes& file, ImportSettings settings = {},
                                           std::size_t trackIndex = 1) {
    MidiFileData data;
    EXPECT_EQ(MidiFileReader::Read(file, data), MidiFileReader::Error::None);
    Imported out{ImportMeasureMap(data.tracks.at(0), data.division), {}};
    ImportTranscriber transcriber(settings, out.map);
    out.track = transcriber.Transcribe(data.tracks.at(trackIndex));
    return out;
}

ImportSettings Unquantised() {
    ImportSettings s;
    s.grid = 0;
    return s;
}

} // namespace

TEST(ImportTranscriberTest, NotesRestsTiesAndDotsOverBarLines) {
    const struct {
        const char* name;
        Bytes notes;
        const char* expected;
    } cases[] = {
        {"dotted quarter", Note(0, 60, 720), "60/4. r/8 r/2"},
        {"quarter and sixteenth tied", Note(0, 60, 600), "60/4~ 60/16 r/16 r/8 r/2"},
        {"chord over the bar line",
         [] {
             Bytes b = Note(1440, 60, 960);
             return b;
         }(),
         "r/2. 60/4~ | 60/4 r/4 r/2"},
        {"long silence", Note(2400, 62, 480), "r/1 | r/4 62/4 r/2"},
        {"running status chord",
         [] {
             Bytes b = At(0, {0x90, 60, 90});
             Append(b, At(0, {64, 90}));
             Append(b, At(0, {67, 90}));
             Append(b, At(960, {60, 0}));
             Append(b, At(0, {64, 0}));
             Append(b, At(0, {67, 0}));
             return b;
         }(),
         "60+64+67/2 r/2"},
        {"overlapping notes make tied chords",
         [] {
             Bytes b = At(0, {0x90, 60, 90});
             Append(b, At(0, {0x90, 64, 90}));
             Append(b, At(240, {0x90, 67, 90}));
             Append(b, At(240, {0x80, 60, 0}));
             Append(b, At(0, {0x80, 64, 0}));
             Append(b, At(0, {0x80, 67, 0}));
             return b;
         }(),
         "60+64/8~ 60+64+67/8 r/4 r/2"},
        {"repeated key while sounding",
         [] {
             Bytes b = At(0, {0x90, 60, 90});
             Append(b, At(480, {0x90, 60, 90}));
             Append(b, At(10, {0x80, 60, 0}));
             Append(b, At(470, {0x80, 60, 0}));
             return b;
         }(),
         "60/4 60/4 r/2"},
        {"note-off at its onset",
         [] {
             Bytes b = Note(0, 60, 0);
             Append(b, Note(480, 62, 480));
             return b;
         }(),
         "60/4 62/4 r/2"},
    };
    for (const auto& c : cases) {
        const Imported imported =
            TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {c.notes}), Unquantised());
        ASSERT_EQ(imported.track.voices.size(), 1u) << c.name;
        EXPECT_EQ(Describe(imported.track.voices[0]), c.expected) << c.name;
    }
}

TEST(ImportTranscriberTest, HumanisedTimingIsQuantisedAndTripletsAreFound) {
    // Sixteenth grid: onsets a few ticks off the beat.
    Bytes humanised = Note(7, 60, 470);
    Append(humanised, Note(5, 62, 480));
    Append(humanised, Note(0, 64, 950));
    Imported a = TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {humanised}));
    EXPECT_EQ(Describe(a.track.voices.at(0)), "60/4 62/4 64/2");

    // Triplet eighths (160 ticks) with tuplets allowed: one group of three, twice.
    Bytes triplets;
    for (int i = 0; i < 6; ++i)
        Append(triplets, Note(0, uint8_t(60 + i), 160));
    ImportSettings settings;
    settings.tupletsOn = true;
    settings.tupletFinest = 16;
    Imported t = TranscribeInImportTranscriberTest(File(Meter(0, 2, 2), {triplets}), settings);
    const TranscribedVoice& voice = t.track.voices.at(0);
    EXPECT_EQ(Describe(voice), "60/8t3:2 61/8t3:2 62/8t3:2 63/8t3:2 64/8t3:2 65/8t3:2");
    EXPECT_EQ(voice.symbols[0].tupletGroup, voice.symbols[2].tupletGroup);
    EXPECT_NE(voice.symbols[2].tupletGroup, voice.symbols[3].tupletGroup);
}

TEST(ImportTranscriberTest, QuantisationArithmetic) {
    ImportSettings s;
    s.grid = 4; // sixteenths at division 480: 120 ticks
    EXPECT_EQ(ImportTranscriber::QuantizedTime(130, 130, 480, s), 120);
    EXPECT_EQ(ImportTranscriber::QuantizedTime(180, 180, 480, s), 240);
    s.grid = 2;
    s.tupletsOn = true;
    s.tupletKind = 1;
    s.tupletFinest = 8;
    EXPECT_EQ(ImportTranscriber::QuantizedTime(330, 330, 480, s), 320);
    EXPECT_EQ(ImportTranscriber::QuantizedTime(400, 400, 480, s), 480);
    EXPECT_EQ(ImportTranscriber::QuantizedTime(1100, 100, 480, s), 960); // gap too short for a tuplet
    // Far beyond 32-bit thousandths of a tick.
    EXPECT_EQ(ImportTranscriber::QuantizedTime(int64_t(1) << 29, 0, 480, s), (int64_t(1) << 29) / 480 * 480);
    EXPECT_EQ(ImportTranscriber::CountDots(240, 480), 1);
    EXPECT_EQ(ImportTranscriber::CountDots(360, 480), 2);
    EXPECT_EQ(ImportTranscriber::CountDots(100, 480), 0);
}

TEST(ImportTranscriberTest, MetersAndTemposComeFromTheConductorTrack) {
    Bytes conductor = Meter(0, 3, 2);
    Append(conductor, Tempo(0, 500000));
    Append(conductor, Meter(2880, 6, 3)); // two 3/4 measures, then 6/8
    Append(conductor, Tempo(1440, 1000000));
    Append(conductor, Tempo(100, 0));  // ignored
    Append(conductor, Meter(0, 0, 2)); // ignored
    Bytes notes = Note(0, 60, 2880 + 1440 * 2);
    const Imported imported = TranscribeInImportTranscriberTest(File(conductor, {notes}), Unquantised());
    const ImportMeasureMap& map = imported.map;
    EXPECT_EQ(map.MeterOf(1).beats, 3);
    EXPECT_EQ(map.MeterOf(2).beats, 6);
    EXPECT_EQ(map.MeterOf(2).unit, 8);
    EXPECT_EQ(map.StartOf(3), 2880 + 1440);
    ASSERT_EQ(map.Tempos().size(), 2u);
    EXPECT_EQ(map.Tempos()[0].quarterPerMin, 120);
    EXPECT_EQ(map.Tempos()[1].measure, 3);
    EXPECT_EQ(map.Tempos()[1].quarterPerMin, 60);
    EXPECT_EQ(Describe(imported.track.voices.at(0)), "60/2.~ | 60/2.~ | 60/2.~ | 60/2.");
    EXPECT_EQ(imported.track.measuresUsed, 4);
}

TEST(ImportTranscriberTest, ChannelsBecomeVoicesAndTheNinthGoesToTheSecondStaff) {
    Bytes notes;
    for (uint8_t ch = 0; ch < 9; ++ch)
        Append(notes, Note(0, uint8_t(50 + ch), 480, ch));
    Append(notes, At(0, {0xFF, 0x03, 0x02, 'V', 'n'}));
    const Imported imported = TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {notes}), Unquantised());
    ASSERT_EQ(imported.track.voices.size(), 9u);
    EXPECT_EQ(imported.track.voices[0].voice, 1);
    EXPECT_EQ(imported.track.voices[7].voice, 8);
    EXPECT_EQ(imported.track.voices[8].staff, 1);
    EXPECT_EQ(imported.track.voices[8].voice, 1);
    EXPECT_TRUE(imported.track.secondStaffUsed);
    EXPECT_EQ(imported.track.name, "Vn");
    EXPECT_GT(imported.track.lowCount, imported.track.highCount);
}

// A name written in UTF-8 reads as the same letters in the document's code
// page; a name in a single-byte code page, or not UTF-8 at all, keeps its bytes.
TEST(ImportTranscriberTest, ATrackNameReadsAsTheLettersItWasWrittenWith) {
    const struct {
        std::string written;
        std::string kept;
    } cases[] = {
        {"Fl\xC3\xBBtes", "Fl\xFBtes"}, // "Flûtes" in UTF-8
        {"\xE2\x80\x9C"
         "Cor\xE2\x80\x9D",
         "\x93"
         "Cor\x94"},                // curly quotes: the code page holds them
        {"\xD0\x90lto", "?lto"},    // a Cyrillic A the code page cannot hold
        {"Fl\xFBtes", "Fl\xFBtes"}, // already the code page's bytes
        {"Vn", "Vn"},
    };
    for (const auto& c : cases) {
        Bytes notes;
        Append(notes, Note(0, 60, 480, 0));
        Bytes name = At(0, {0xFF, 0x03, uint8_t(c.written.size())});
        name.insert(name.end(), c.written.begin(), c.written.end());
        Append(notes, name);
        const Imported imported =
            TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {notes}), Unquantised());
        EXPECT_EQ(imported.track.name, c.kept) << c.written;
    }
}

TEST(ImportTranscriberTest, ACoarseDivisionNeverLoops) {
    // Division 24: a tick is a ninety-sixth of a whole note, finer than no
    // value; times go to the nearest hundred-twenty-eighth, so a one-tick
    // silence and note, and the tick a note lasts past a quarter, take
    // hundred-twenty-eighths and sixty-fourths, and the written values fill
    // the measure exactly.
    Bytes notes = Note(1, 60, 1);
    Append(notes, Note(1, 62, 25));
    const Imported imported =
        TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {notes}, 24), Unquantised());
    ASSERT_EQ(imported.track.voices.size(), 1u);
    EXPECT_EQ(Describe(imported.track.voices[0]), "r/128 60/64 r/128 62/4~ 62/128 r/128 r/64 r/16 r/8 r/2");
}

TEST(ImportTranscriberTest, MutatedFilesAreRefusedOrTranscribedWithinBounds) {
    Bytes conductor = Meter(0, 3, 3);
    Append(conductor, Tempo(0, 400000));
    Bytes notes;
    for (int i = 0; i < 24; ++i)
        Append(notes,
               Note(uint32_t(i % 3) * 7, uint8_t(40 + i * 2), uint32_t(100 + i * 37), uint8_t(i % 10)));
    const Bytes good = File(conductor, {notes, notes});
    uint32_t seed = 7;
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = good;
        for (int flips = 0; flips < 1 + round % 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            bytes[(seed >> 8) % bytes.size()] = uint8_t(seed >> 20);
        }
        MidiFileData data;
        if (MidiFileReader::Read(bytes, data) != MidiFileReader::Error::None) continue;
        ImportMeasureMap map(data.tracks.at(0), data.division);
        for (ImportSettings settings : {Unquantised(), ImportSettings{}}) {
            settings.tupletsOn = round % 2 == 0;
            ImportTranscriber transcriber(settings, map);
            for (const MidiFileTrack& track : data.tracks) {
                const TranscribedTrack out = transcriber.Transcribe(track);
                EXPECT_LE(out.measuresUsed, ImportMeasureMap::kMaxMeasures) << round;
                for (const TranscribedVoice& voice : out.voices)
                    for (const TranscribedSymbol& s : voice.symbols) {
                        EXPECT_GE(s.value, 1) << round;
                        EXPECT_LE(s.value, 128) << round;
                        EXPECT_LE(s.offset + s.ticks, map.TicksOf(s.measure)) << round;
                    }
            }
        }
    }
}

// Files whose notes were once lost or misread: notes of no length, a flam, a
// key struck again before its release, triplets played exactly and humanly,
// triplets followed by dotted values, 128th-note triplets. Default settings
// (a sixteenth grid) unless the case says otherwise.
TEST(ImportTranscriberTest, EveryNoteTheFilePlaysIsWritten) {
    ImportSettings triplets;
    triplets.tupletsOn = true;
    triplets.tupletFinest = 8; // "Croche": triplet eighths are searched
    ImportSettings triplets128 = triplets;
    triplets128.grid = 7;
    triplets128.tupletFinest = 128;
    ImportSettings tripletsOnEighthGrid = triplets;
    tripletsOnEighthGrid.grid = 3;
    ImportSettings unquantisedTriplets = triplets;
    unquantisedTriplets.grid = 0;
    ImportSettings quintuplets = triplets;
    quintuplets.tupletKind = 2; // tuplets of 3 and 5
    quintuplets.tupletFinest = 16;
    // A scale with a triplet: quarter, three triplet eighths, quarter, quarter.
    const std::vector<TimedNote> scale = {{0, 60, 480},   {480, 62, 160}, {640, 64, 160},
                                          {800, 65, 160}, {960, 67, 480}, {1440, 69, 480}};
    std::vector<TimedNote> humanScale = scale;
    const int jitter[] = {3, -9, 12, -7, 10, -4};
    for (std::size_t i = 0; i < humanScale.size(); ++i) {
        humanScale[i].start = uint32_t(int(humanScale[i].start) + jitter[i] + (i == 0 ? 9 : 0));
        humanScale[i].length -= 12;
    }
    const struct {
        const char* name;
        std::vector<TimedNote> notes;
        ImportSettings settings;
        const char* expected;
    } cases[] = {
        {"one-tick notes on one grid point, then a note",
         {{480, 60, 1}, {482, 62, 1}, {960, 64, 480}},
         {},
         "r/4 60+62/4 64/4 r/4"},
        {"three short notes struck together, the channel's last",
         {{0, 60, 10}, {0, 64, 10}, {0, 67, 10}},
         {},
         "60+64+67/16 r/16 r/8 r/4 r/2"},
        {"a flam", {{470, 60, 8}, {480, 62, 240}}, {}, "r/4 60+62/8 r/8 r/2"},
        {"a key struck three times, released once", {}, {}, "60/4 60/4 60/4 r/4 | 62/4 r/4 r/2"},
        {"exact triplets, shortest tuplet value an eighth", scale, triplets,
         "60/4 62/8t3:2 64/8t3:2 65/8t3:2 67/4 69/4"},
        {"exact triplets on an eighth grid", scale, tripletsOnEighthGrid,
         "60/4 62/8t3:2 64/8t3:2 65/8t3:2 67/4 69/4"},
        {"exact triplets without quantisation", scale, unquantisedTriplets,
         "60/4 62/8t3:2 64/8t3:2 65/8t3:2 67/4 69/4"},
        {"humanised triplets", humanScale, triplets, "60/4 62/8t3:2 64/8t3:2 65/8t3:2 67/4 69/4"},
        {"triplets, a dotted quarter and an eighth",
         {{0, 60, 160},
          {160, 62, 160},
          {320, 64, 160},
          {480, 65, 160},
          {640, 67, 160},
          {800, 69, 160},
          {960, 71, 720},
          {1680, 72, 240}},
         triplets,
         "60/8t3:2 62/8t3:2 64/8t3:2 65/8t3:2 67/8t3:2 69/8t3:2 71/4. 72/8"},
        {"triplets, a dotted eighth, a sixteenth and a quarter",
         {{0, 60, 160}, {160, 62, 160}, {320, 64, 160}, {480, 65, 360}, {840, 67, 120}, {960, 69, 480}},
         triplets,
         "60/8t3:2 62/8t3:2 64/8t3:2 65/8. 67/16 69/4 r/4"},
        {"eighths played early and late stay eighths with tuplets allowed",
         {{0, 60, 200}, {290, 62, 200}, {470, 64, 200}, {770, 65, 200}, {960, 67, 480}, {1440, 69, 480}},
         triplets,
         "60/8 62/8 64/8 65/8 67/4 69/4"},
        {"swung eighths: a triplet quarter and eighth fill each group",
         {{0, 60, 320}, {320, 62, 160}, {480, 64, 320}, {800, 65, 160}, {960, 67, 960}},
         triplets,
         "60/4t3:2 62/8t3:2 64/4t3:2 65/8t3:2 67/2"},
        {"quintuplet sixteenths",
         {{0, 60, 96},
          {96, 62, 96},
          {192, 64, 96},
          {288, 65, 96},
          {384, 67, 96},
          {480, 69, 480},
          {960, 71, 960}},
         quintuplets,
         "60/16t5:4 62/16t5:4 64/16t5:4 65/16t5:4 67/16t5:4 69/4 71/2"},
        {"hundred-twenty-eighth triplets",
         {{0, 60, 10}, {10, 62, 10}, {20, 64, 10}, {30, 65, 450}},
         triplets128,
         "60/128t3:2 62/128t3:2 64/128t3:2 65/8... r/4 r/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes track;
        if (c.notes.empty()) { // the key struck three times and released once
            track = At(0, {0x90, 60, 90});
            Append(track, At(480, {0x90, 60, 90}));
            Append(track, At(480, {0x90, 60, 90}));
            Append(track, At(480, {0x80, 60, 0}));
            Append(track, Note(480, 62, 480));
        } else {
            track = Performed(c.notes);
        }
        const Imported imported =
            TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {track}), c.settings);
        ASSERT_EQ(imported.track.voices.size(), 1u);
        EXPECT_EQ(Describe(imported.track.voices[0]), c.expected);
    }
}

// A channel's program change or volume, before its notes, does not take a
// voice before a channel whose notes come first.
TEST(ImportTranscriberTest, VoicesFollowTheFirstNotes) {
    Bytes notes = At(0, {0xC1, 33});
    Append(notes, At(0, {0xB1, 7, 100}));
    Append(notes, Note(0, 60, 480, 0));
    Append(notes, Note(0, 48, 480, 1));
    const Imported imported = TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {notes}));
    ASSERT_EQ(imported.track.voices.size(), 2u);
    EXPECT_EQ(imported.track.voices[0].channel, 0);
    EXPECT_EQ(imported.track.voices[0].voice, 1);
    EXPECT_EQ(imported.track.voices[1].channel, 1);
    EXPECT_EQ(imported.track.voices[1].voice, 2);
    EXPECT_EQ(imported.track.program[1], 33);
}

// Performed phrases at divisions that give the finest values no whole tick
// (7, 100, 455, 32767), every grid of the dialog, meters whose bar lines lie
// off the grid and upbeats of odd lengths: every voice fills every measure
// exactly, in ticks and in written values, each symbol takes the ticks of
// its written value, and no note is lost. These once left measures short or
// long, wrote notes of one channel struck with another's measures early, and
// ran for seconds.
TEST(ImportTranscriberTest, EveryMeasureIsFilledAtAnyDivisionGridAndMeter) {
    uint32_t seed = 12345;
    const auto random = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const int divisions[] = {1, 3, 7, 24, 25, 96, 100, 120, 192, 455, 480, 960, 1024, 32767};
    const int meters[][2] = {{4, 2}, {3, 2}, {6, 3}, {5, 3}, {7, 3}, {12, 3}, {3, 1}, {2, 2}, {9, 3}, {5, 2}};
    for (int round = 0; round < 300; ++round) {
        const int division = divisions[random(std::size(divisions))];
        const auto& meter = meters[random(std::size(meters))];
        const int upbeat = random(3) == 0 ? int(random(uint32_t(division * 3)) + 1) : 0;
        const Bytes conductor = Meter(uint32_t(upbeat), uint8_t(meter[0]), uint8_t(meter[1]));
        std::vector<TimedNote> notes;
        int64_t time = 0;
        const int count = 5 + int(random(30));
        for (int i = 0; i < count; ++i) {
            const auto unit = uint32_t(std::max(1, division * 4 >> random(6)));
            time +=
                random(3) == 0 ? 0 : int64_t(unit) * random(3) + random(uint32_t(std::max(1, division / 8)));
            notes.push_back({uint32_t(time), uint8_t(40 + random(40)), uint32_t(random(unit * 2) + 1),
                             uint8_t(random(4) == 0 ? 1 : 0)});
        }
        ImportSettings settings;
        settings.grid = int16_t(random(8));
        SCOPED_TRACE("round " + std::to_string(round) + ", division " + std::to_string(division) + ", grid " +
                     std::to_string(settings.grid));
        const Imported imported = TranscribeInImportTranscriberTest(
            File(conductor, {Performed(notes)}, uint16_t(division)), settings);
        const ImportMeasureMap& map = imported.map;
        const int64_t whole = int64_t(map.Division()) * 4;
        ASSERT_FALSE(imported.track.voices.empty());
        for (const TranscribedVoice& voice : imported.track.voices) {
            std::map<int32_t, int64_t> ticks;
            std::map<int32_t, int64_t> written; // in 256ths of a whole note times the value's dots
            for (const TranscribedSymbol& s : voice.symbols) {
                ASSERT_EQ(s.tupletDen, 1);
                const int64_t plain = whole / s.value;
                // A whole rest alone in its measure stands for the measure, whatever its meter.
                const bool measureRest = s.rest && s.value == 1 && s.dots == 0 && s.offset == 0 &&
                                         s.ticks == map.TicksOf(s.measure);
                const int64_t dotted = measureRest ? s.ticks : plain * 2 - (plain >> s.dots);
                EXPECT_EQ(plain * s.value, whole);
                EXPECT_EQ(s.ticks, dotted) << "measure " << s.measure << " offset " << s.offset;
                ticks[s.measure] += s.ticks;
                written[s.measure] += dotted;
            }
            for (int32_t m = 0; m <= voice.symbols.back().measure; ++m) {
                EXPECT_EQ(ticks[m], map.TicksOf(m)) << "measure " << m;
                const ImportMeasureMap::Meter signature = map.MeterOf(m);
                EXPECT_EQ(written[m] * signature.unit, whole * signature.beats) << "measure " << m;
            }
        }
        // Every note is written within a grid step of its onset, unless its
        // key is struck again that close (the two fall on one point).
        const int64_t near = (whole >> (settings.grid != 0 ? settings.grid : 7)) + 2 * map.Scale();
        for (const TimedNote& n : notes) {
            const auto close = [&](int64_t at) {
                return std::abs(at - int64_t(n.start) * map.Scale()) <= near;
            };
            const bool again = std::any_of(notes.begin(), notes.end(), [&](const TimedNote& o) {
                return &o != &n && o.key == n.key && o.channel == n.channel &&
                       close(int64_t(o.start) * map.Scale());
            });
            bool written = false;
            for (const TranscribedVoice& voice : imported.track.voices)
                for (const TranscribedSymbol& s : voice.symbols)
                    written |= voice.channel == n.channel && close(map.StartOf(s.measure) + s.offset) &&
                               std::any_of(s.notes.begin(), s.notes.end(),
                                           [&](const TranscribedNote& t) { return t.key == n.key; });
            EXPECT_TRUE(written || again) << "key " << int(n.key) << " at " << n.start;
        }
    }
}

// Another channel strikes first at the instant a note joins a channel's
// sounding chord: the note starts there, the sounding one is tied over.
TEST(ImportTranscriberTest, ANoteStruckAfterAnotherChannelsAtOneInstantStartsThere) {
    const std::vector<TimedNote> notes = {{0, 60, 960, 0}, {480, 48, 480, 1}, {480, 64, 480, 0}};
    const Imported imported = TranscribeInImportTranscriberTest(File(Meter(0, 4, 2), {Performed(notes)}));
    ASSERT_EQ(imported.track.voices.size(), 2u);
    EXPECT_EQ(Describe(imported.track.voices[0]), "60/4~ 60+64/4 r/2");
    EXPECT_EQ(Describe(imported.track.voices[1]), "r/4 48/4 r/2");
}

// The map counts in ticks in which every value down to a hundred-twenty-
// eighth is whole, a multiple of the file's; a very long file at a fine odd
// division keeps ticks whose times stay within 32 bits.
TEST(ImportTranscriberTest, TheMapCountsInTicksWhereEveryValueIsWhole) {
    MidiFileTrack conductor;
    const struct {
        int32_t division;
        int64_t lastTick;
        int32_t scale;
    } cases[] = {{480, 0, 1},
                 {100, 0, 8},
                 {7, 0, 32},
                 {120, 0, 4},
                 {32767, 0, 32},
                 {32767, 100000000, 8},
                 {32767, int64_t(1) << 40, 1}};
    for (const auto& c : cases) {
        const ImportMeasureMap map(conductor, c.division, c.lastTick);
        EXPECT_EQ(map.Scale(), c.scale) << c.division << " " << c.lastTick;
        EXPECT_EQ(map.Division(), c.division * c.scale) << c.division << " " << c.lastTick;
    }
}
