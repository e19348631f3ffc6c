// Standard MIDI Files written from the notation and read back by an
// independent reader (midicsv): the minuet example and a small score with a
// tie, a triplet, a grace note, two voices on one staff and two tempo marks;
// every note's channel, key, velocity, start and length in ticks, the meter
// and tempo events, the track names, the chunk lengths and the end-of-track
// events.
#include "ExampleMinuet.h"
#include "TimelineScore.h"
#include "midi/ExportMidi.h"
#include "midi/ExportMidiClock.h"

#include "edit/notes/TieInsertion.h"
#include "edit/notes/TupletInsertion.h"
#include "model/notes/NoteValue.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/staves/DocStaff.h"
#include "store/ObjectFile.h"
#include "support/MinuetScore.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/TimeInsertion.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

namespace {

constexpr int kDivision = ExportMidi::kDivision;
constexpr int kMidiFileExportTestQuarter = kDivision;

// One line of midicsv's listing, split at its commas.
struct CsvRecord {
    int track;
    long time;
    std::string type;
    std::vector<std::string> fields;
};

// A note as the reader's listing gives it: a note-on paired with the next
// note-on of velocity 0 of its key on its track.
struct HeardNote {
    int track;
    int channel; // as written, 0..15
    int key;
    int velocity;
    long start;
    long length;
    auto operator<=>(const HeardNote&) const = default;
};

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(" \r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The file read by midicsv; empty when the reader refuses it.
std::vector<CsvRecord> ReadWithMidicsv(const std::string& path) {
    std::vector<CsvRecord> records;
    FILE* pipe = ::popen(("midicsv '" + path + "' 2>&1").c_str(), "r");
    if (!pipe) return records;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::vector<std::string> parts;
        std::stringstream stream(line);
        std::string part;
        while (std::getline(stream, part, ','))
            parts.push_back(Trimmed(part));
        if (parts.size() < 3) {
            ADD_FAILURE() << "midicsv: " << line;
            continue;
        }
        records.push_back({std::atoi(parts[0].c_str()), std::atol(parts[1].c_str()), parts[2],
                           std::vector<std::string>(parts.begin() + 3, parts.end())});
    }
    EXPECT_EQ(::pclose(pipe), 0) << "midicsv refused " << path;
    return records;
}

std::vector<HeardNote> NotesOfInMidiFileExportTest(const std::vector<CsvRecord>& records) {
    std::vector<HeardNote> notes;
    std::map<std::tuple<int, int, int>, std::vector<size_t>> sounding;
    for (const CsvRecord& r : records) {
        if (r.type == "Note_off_c") ADD_FAILURE() << "a note-off status was written";
        if (r.type != "Note_on_c") continue;
        const int channel = std::stoi(r.fields[0]), key = std::stoi(r.fields[1]),
                  velocity = std::stoi(r.fields[2]);
        auto& open = sounding[{r.track, channel, key}];
        if (velocity > 0) {
            open.push_back(notes.size());
            notes.push_back({r.track, channel, key, velocity, r.time, -1});
        } else if (open.empty()) {
            ADD_FAILURE() << "a note ends that never started: track " << r.track << " key " << key;
        } else {
            HeardNote& note = notes[open.front()];
            note.length = r.time - note.start;
            open.erase(open.begin());
        }
    }
    for (const HeardNote& note : notes)
        EXPECT_GE(note.length, 0) << "a note never ends: key " << note.key << " at " << note.start;
    std::sort(notes.begin(), notes.end());
    return notes;
}

// The records of one type as "track time fields...".
std::vector<std::string> LinesInMidiFileExportTest(const std::vector<CsvRecord>& records,
                                                   const std::string& type) {
    std::vector<std::string> lines;
    for (const CsvRecord& r : records)
        if (r.type == type) {
            std::string line = std::to_string(r.track) + " " + std::to_string(r.time);
            for (const std::string& field : r.fields)
                line += " " + field;
            lines.push_back(line);
        }
    return lines;
}

// The chunks of the file walked by their stated lengths: they must tile the
// file exactly, the header being 6 bytes long and every track ending with an
// end-of-track event.
void ExpectChunksTileTheFile(const std::vector<uint8_t>& bytes, int tracks) {
    size_t at = 0;
    int count = 0;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        const size_t length = size_t(bytes[at + 4]) << 24 | size_t(bytes[at + 5]) << 16 |
                              size_t(bytes[at + 6]) << 8 | size_t(bytes[at + 7]);
        if (count == 0) {
            EXPECT_EQ(id, "MThd");
            EXPECT_EQ(length, 6u);
        } else {
            EXPECT_EQ(id, "MTrk");
            ASSERT_LE(at + 8 + length, bytes.size());
            ASSERT_GE(length, 4u);
            const size_t end = at + 8 + length;
            EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + long(end) - 4, bytes.begin() + long(end))),
                      (std::vector<uint8_t>{0x00, 0xFF, 0x2F, 0x00}))
                << "track " << count;
        }
        at += 8 + length;
        ++count;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(count, tracks + 1);
}

// Exports the document into the folder and reads the file back.
std::vector<CsvRecord> ExportAndRead(Document* document, const QTemporaryDir& folder, const char* name,
                                     std::vector<uint8_t>* bytesOut = nullptr) {
    ExportMidi writer(document, kDivision);
    writer.BeginFile();
    ExportMidiClock(writer).Tick(0, 0);
    const std::string path = folder.filePath(name).toStdString();
    EXPECT_TRUE(writer.Commit(path));
    ExpectChunksTileTheFile(writer.Bytes(), writer.TrackCount());
    if (bytesOut) *bytesOut = writer.Bytes();
    return ReadWithMidicsv(path);
}

// ---- the minuet ----

int KeyOfWord(const std::string& word, size_t& i) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    int key = kSemitones[word[i++] - 'A'];
    if (word[i] == '#') {
        ++key;
        ++i;
    }
    const int octave = word[i++] - '0';
    return key + 12 * (octave + 1);
}

// The notes a musician reads in the minuet, on the tracks of the treble
// (2) and the bass (3), channel 1, at the velocity of their dynamics: three quarters to a measure.
std::vector<HeardNote> ReadMinuetNotes(Document* document) {
    constexpr long kMeasureTicks = 3 * kMidiFileExportTestQuarter;
    std::vector<HeardNote> notes;
    for (int staff : {MinuetScore::kTreble, MinuetScore::kBass})
        for (int m = 0; m < MinuetScore::kMeasures; ++m) {
            std::istringstream words(MinuetScore::HandText(staff, m));
            std::string word;
            long onset = m * kMeasureTicks;
            while (words >> word) {
                std::vector<int> keys;
                size_t i = 0;
                keys.push_back(KeyOfWord(word, i));
                while (word[i] == '+')
                    keys.push_back(KeyOfWord(word, ++i));
                const char value = word[i++];
                long length = value == 'h'   ? 2 * kMidiFileExportTestQuarter
                              : value == 'q' ? kMidiFileExportTestQuarter
                                             : kMidiFileExportTestQuarter / 2;
                if (i < word.size() && word[i] == '.') length = length * 3 / 2;
                for (int key : keys)
                    notes.push_back(
                        {staff + 2, 0, key, ExampleMinuetVelocity(document, staff, m), onset, length});
                onset += length;
            }
        }
    std::sort(notes.begin(), notes.end());
    return notes;
}

class MinuetExportTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        document = LoadExampleMinuet(window);
        ASSERT_NE(document, nullptr);
        window->SetDocument(document);
        TimelineHooks::Install();
        InStep([&] { TimelineCheck::Rebuild(document); });
    }
    void TearDown() override {
        window.reset();
        PlaybackUpkeep::Install({});
        SetSplitTiedNoteEventsHook(nullptr);
        ScoreFixture::TearDown();
    }
    std::unique_ptr<ClickWindowTest::Window> window;
    Document* document = nullptr;
};

} // namespace

TEST(MidiFileEncodingTest, TempoMeterAndLengthsAreEncodedAsTheFormatSays) {
    struct TempoCase {
        int bpm, unit, dots, left, right;
        int32_t micros;
    } tempi[] = {
        {60, 4, 0, 1, 1, 1000000},  {60, 4, 1, 1, 1, 666666},
        {120, 8, 0, 1, 1, 1000000}, {90, 4, 2, 1, 1, 380952},
        {60, 4, 0, 3, 2, 1500000},  {0, 4, 0, 1, 1, 1000000}, // no beats: a quarter a second
        {60, 4, 0, 0, 1, 1000000},                            // a ratio of 0 counts as none
        {1, 64, 0, 1, 1, 0xFFFFFF},                           // held to 24 bits
    };
    for (const TempoCase& c : tempi)
        EXPECT_EQ(ExportMidi::TempoMicroseconds(c.bpm, c.unit, c.dots, c.left, c.right), c.micros) << c.bpm;
    const std::pair<int, int> logs[] = {{1, 0}, {2, 1}, {4, 2}, {6, 2}, {8, 3}, {128, 7}, {0, 2}};
    for (auto [denominator, log2] : logs)
        EXPECT_EQ(ExportMidi::BeatUnitLog2(denominator), log2) << denominator;
    const std::pair<int64_t, std::vector<uint8_t>> lengths[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {-5, {0x00}},
        {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& [value, bytes] : lengths) {
        std::vector<uint8_t> out;
        ExportMidi::AppendVariableLength(out, value);
        EXPECT_EQ(out, bytes) << value;
    }
}

TEST_F(MinuetExportTest, TheReaderHearsEveryNoteOfTheMinuetAsTheScoreHoldsIt) {
    QTemporaryDir folder;
    std::vector<uint8_t> bytes;
    const std::vector<CsvRecord> records = ExportAndRead(document, folder, "minuet.mid", &bytes);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Header"), std::vector<std::string>{"0 0 1 3 240"});
    // The conductor track: 3/4 and a quarter a second at the start, and nothing else.
    std::vector<std::string> conductor;
    for (const CsvRecord& r : records)
        if (r.track == 1) conductor.push_back(r.type + " " + std::to_string(r.time));
    EXPECT_EQ(conductor,
              (std::vector<std::string>{"Start_track 0", "Time_signature 0", "Tempo 0", "End_track 0"}));
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Time_signature"), std::vector<std::string>{"1 0 3 2 24 8"});
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Tempo"), std::vector<std::string>{"1 0 1000000"});
    // Each hand's track: its volume on channel 1, the staff name, its notes.
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Control_c"),
              (std::vector<std::string>{"2 0 0 7 127", "3 0 0 7 127"}));
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Title_t"),
              (std::vector<std::string>{"2 0 \"Piano\"", "3 0 \"Piano\""}));
    EXPECT_EQ(NotesOfInMidiFileExportTest(records), ReadMinuetNotes(document));
    // Each part track ends with its last note.
    const long end = 32 * 3 * kMidiFileExportTestQuarter;
    EXPECT_EQ(LinesInMidiFileExportTest(records, "End_track"),
              (std::vector<std::string>{"1 0", "2 " + std::to_string(end), "3 " + std::to_string(end)}));
}

namespace {

class ScoreExportTest : public TimelineScore {
protected:
    DocStaff* Staff(int index) { return score->DocStaffAt(index); }
    // A chord of one note in voice 2 of the staff's measure staff.
    void SecondVoiceNote(int measure, int staff, int32_t x, int16_t step, uint8_t value) {
        MeasureStaff* measureStaff = score->MeasureStaffAt(At(measure), staff);
        Voice* voice = NoteInsertion::FindOrCreateVoice(measureStaff, 2);
        NoteInsertion::NewChordAt(Port(), Doc(), measureStaff, voice, value, x, step,
                                  NoteValue::HeadWord(value), false);
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(ScoreExportTest, TiesTupletsGraceNotesVoicesAndTempoChangesReachTheFile) {
    // Treble, measure 1: two tied quarters, a triplet of eighths, a quarter;
    // measure 2: a grace note before a half, and a half.
    Chords* tiedFrom = Note(0, kTreble, 100, 5, 4);
    Chords* tiedTo = Note(0, kTreble, 300, 5, 4);
    const std::vector<Chords*> triplet = {Note(0, kTreble, 500, 6, 8), Note(0, kTreble, 600, 7, 8),
                                          Note(0, kTreble, 700, 8, 8)};
    Note(0, kTreble, 900, 4, 4);
    Note(1, kTreble, 100, 6, 8, true);
    Note(1, kTreble, 300, 5, 2);
    Note(1, kTreble, 700, 3, 2);
    // Bass, measure 1: a whole note in voice 1 against two halves in voice 2,
    // which plays on channel 2 with its own program and volume.
    Note(0, kBass, 500, 3, 1);
    SecondVoiceNote(0, kBass, 200, 7, 2);
    SecondVoiceNote(0, kBass, 700, 6, 2);
    InStep([&] {
        Staff(kBass)->SetChannel(2, 2);
        Staff(kBass)->SetProgram(33, 2);
        Staff(kBass)->SetVolume(100, 2);
        Staff(kTreble)->SetProgram(1, 1);
    });
    Rebuild();
    MarkAround({AsVoiceSymbol(tiedFrom), AsVoiceSymbol(tiedTo)});
    InStep([&] { ToggleTies(Port(), Sheet(), Doc(), 1); });
    MarkAround({AsVoiceSymbol(triplet[0]), AsVoiceSymbol(triplet[1]), AsVoiceSymbol(triplet[2])});
    InStep([&] { InsertTuplets(Port(), Sheet(), Doc(), 1, 3, 2); });
    // A quarter at 90 over measure 1, after which the tempo in force before it
    // (a quarter a second) comes back, and 120 from the third beat of measure 2.
    InStep([&] {
        TimeInsertion::InsertMeasureTime(Port(), Sheet(), Doc(), 1, 1, 1, 4, 90, TimeInsertion::kMetronome, 0,
                                         0);
        TimeInsertion::InsertMeasureTime(Port(), Sheet(), Doc(), 2, 2, 3, 4, 120, TimeInsertion::kMetronome,
                                         0, 0);
    });
    ASSERT_EQ(Faults(), std::vector<std::string>{});

    const std::vector<CsvRecord> records = ExportAndRead(Doc(), folder, "score.mid");
    ASSERT_FALSE(records.empty());
    // The conductor, the treble's slot 1, the bass's slot 1, the bass's slot 2.
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Header"), std::vector<std::string>{"0 0 1 4 240"});
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Tempo"),
              (std::vector<std::string>{"1 0 666666", "1 960 1000000", "1 1440 500000"}));
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Program_c"),
              (std::vector<std::string>{"2 0 0 0", "4 0 1 32"}));
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Control_c"),
              (std::vector<std::string>{"2 0 0 7 127", "3 0 0 7 127", "4 0 1 7 100"}));
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Title_t"),
              (std::vector<std::string>{"2 0 \"Piano\"", "3 0 \"Piano\"", "4 0 \"Piano\""}));
    // Treble keys by staff step in the treble clef: 3 G4, 4 A4, 5 B4, 6 C5, 7 D5, 8 E5.
    const std::vector<HeardNote> expected = [] {
        std::vector<HeardNote> notes = {
            {2, 0, 71, 64, 0, 480},  // the tied quarters, one note
            {2, 0, 72, 64, 480, 80}, // the triplet
            {2, 0, 74, 64, 560, 80},   {2, 0, 76, 64, 640, 80}, {2, 0, 69, 64, 720, 240}, // the last quarter
            {2, 0, 72, 64, 960, 96},   // the grace note takes 80 % of its eighth on the beat
            {2, 0, 71, 64, 1056, 384}, // from the half it comes before
            {2, 0, 67, 64, 1440, 480}, // the second half
            {4, 1, 74, 50, 0, 480},    // voice 2: 64 at volume 100
            {4, 1, 72, 50, 480, 480},
        };
        std::sort(notes.begin(), notes.end());
        return notes;
    }();
    std::vector<HeardNote> heard = NotesOfInMidiFileExportTest(records);
    // The bass's whole note is checked by its place; its key is the bass staff's.
    auto whole = std::find_if(heard.begin(), heard.end(), [](const HeardNote& n) { return n.track == 3; });
    ASSERT_NE(whole, heard.end());
    EXPECT_EQ(std::make_tuple(whole->channel, whole->velocity, whole->start, whole->length),
              std::make_tuple(0, 64, 0L, 960L));
    heard.erase(whole);
    EXPECT_EQ(heard, expected);
}

TEST_F(ScoreExportTest, MeasuresTakeTheLengthOfTheirMeter) {
    struct Case {
        int16_t beats, unit;
        long second; // where measure 2 starts
        std::vector<std::string> meters;
    } cases[] = {
        {4, 4, 960, {"1 0 4 2 24 8"}},
        {6, 8, 720, {"1 0 6 3 24 8"}},
        {5, 4, 1200, {"1 0 5 2 24 8"}},
        // 7.5 ticks a beat, then 8; measure 2, whose quarter takes 32 of its
        // beats, is said to be played in 32/128.
        {3, 128, 22, {"1 0 3 7 24 8", "1 22 32 7 24 8"}},
        {3, 6, 720, {"1 0 3 2 24 8"}}, // a denominator that is no power of two counts as the one below
    };
    Note(1, kTreble, 500, 5, 4);
    Rebuild();
    for (const Case& c : cases) {
        InStep([&] {
            score->Time(Port(), At(0), kTreble, c.beats, c.unit);
            TimelineCheck::Rebuild(Doc());
        });
        const std::vector<CsvRecord> records = ExportAndRead(Doc(), folder, "meter.mid");
        EXPECT_EQ(LinesInMidiFileExportTest(records, "Time_signature"), c.meters) << c.beats << "/" << c.unit;
        const std::vector<HeardNote> notes = NotesOfInMidiFileExportTest(records);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].start, c.second) << c.beats << "/" << c.unit;
    }
}

// A 2/4 measure holding four quarters lasts their four beats: every note
// sounds whole at its place, the file says the measure is played in 4/4 and
// the measure after it is in 2/4 again.
TEST_F(ScoreExportTest, AnOverfullMeasureLastsAsLongAsItsMusicAndSaysSo) {
    Note(0, kTreble, 100, 5, 4);
    Note(0, kTreble, 500, 6, 2);
    Note(0, kTreble, 900, 7, 4);
    Note(1, kTreble, 100, 5, 4);
    InStep([&] { score->Time(Port(), At(0), kTreble, 2, 4); });
    Rebuild();
    const std::vector<CsvRecord> records = ExportAndRead(Doc(), folder, "overfull.mid");
    constexpr int q = kMidiFileExportTestQuarter;
    EXPECT_EQ(NotesOfInMidiFileExportTest(records), (std::vector<HeardNote>{{2, 0, 71, 64, 0, q},
                                                                            {2, 0, 71, 64, 4 * q, q},
                                                                            {2, 0, 72, 64, q, 2 * q},
                                                                            {2, 0, 74, 64, 3 * q, q}}));
    EXPECT_EQ(LinesInMidiFileExportTest(records, "Time_signature"),
              (std::vector<std::string>{"1 0 4 2 24 8", "1 960 2 2 24 8"}));
}
