// The player on the example minuet, ticked by hand: every note sounds at the
// time its place in the score gives, tempo changes take effect from their
// beat, the metronome counts in and clicks the beats, and the play cursor
// follows the beats.
#include "MinuetPlayback.h"

#include "WavSound.h"
#include "midi/PlayPosition.h"
#include "midi/WinMidiPort.h"
#include "model/notes/Tempo.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SynthOutput.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int32_t kStart = ZunaPlay::kLeadIn;
constexpr int32_t kPlayerTestQuarter = 240;
constexpr int32_t kMinuetMeasure = 3 * kPlayerTestQuarter;

// The key of a note as the builder writes it ("F#5"), middle C 60.
int PlayedKey(const std::string& word, size_t& i) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    int key = kSemitones[word[i++] - 'A'];
    if (word[i] == '#') {
        ++key;
        ++i;
    }
    return key + 12 * (word[i++] - '0' + 1);
}

std::string Stamped(int32_t time, const std::string& text) {
    return std::to_string(time) + " " + text;
}

std::vector<std::string> Stamped(const std::vector<TimedMessage>& messages) {
    std::vector<std::string> lines;
    for (const TimedMessage& message : messages)
        lines.push_back(Stamped(message.time, message.text));
    return lines;
}

} // namespace

class PlayerTest : public MinuetPlayback {
protected:
    DocStaff* Staff(int index) {
        int i = 0;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
            if (i++ == index) return staff;
        return nullptr;
    }
    // The note messages a musician reads in the minuet, stamped with the
    // clock times at a quarter of 240 units after the lead-in.
    std::vector<std::string> ReadMinuet() { return ReadMinuet({}); }
    // The same at the tempos that the map gives from the start of a measure
    // (0-based; 60 to the quarter before the first), each time worked out
    // from the score alone and rounded to its clock unit; with `clicks`, the
    // metronome's clicks on every beat (the measure's first with its own key)
    // and their releases 8 units later.
    std::vector<std::string> ReadMinuet(const std::map<int, int>& tempos, bool clicks = false) {
        std::vector<double> measureStarts;
        std::vector<double> quarters;
        double at = kStart;
        int bpm = 60;
        for (int m = 0; m < MinuetScore::kMeasures; ++m) {
            if (tempos.count(m)) bpm = tempos.at(m);
            measureStarts.push_back(at);
            quarters.push_back(kPlayerTestQuarter * 60.0 / bpm);
            at += 3 * quarters.back();
        }
        const auto stamp = [](double time, const std::string& text) {
            return Stamped(int32_t(std::lround(time)), text);
        };
        std::vector<std::string> lines;
        for (int hand : {MinuetScore::kTreble, MinuetScore::kBass}) {
            DocStaff* staff = Staff(hand);
            const std::string prefix = "note " + std::to_string(staff->GetPort(1)) + " " +
                                       std::to_string(staff->GetChannel(1)) + " ";
            for (int m = 0; m < MinuetScore::kMeasures; ++m) {
                const int velocity = staff->GetVolume(1) * ExampleMinuetVelocity(document, hand, m) / 127;
                std::istringstream words(MinuetScore::HandText(hand, m));
                std::string word;
                double onset = 0.0;
                while (words >> word) {
                    std::vector<int> keys;
                    size_t i = 0;
                    keys.push_back(PlayedKey(word, i));
                    while (word[i] == '+')
                        keys.push_back(PlayedKey(word, ++i));
                    const char value = word[i++];
                    double length = value == 'h' ? 0.5 : value == 'q' ? 0.25 : 0.125;
                    if (i < word.size() && word[i] == '.') length *= 1.5;
                    const double quarter = quarters[size_t(m)];
                    for (int key : keys) {
                        lines.push_back(stamp(measureStarts[size_t(m)] + onset * 4 * quarter,
                                              prefix + std::to_string(key) + " " + std::to_string(velocity)));
                        lines.push_back(stamp(measureStarts[size_t(m)] + (onset + length) * 4 * quarter,
                                              prefix + std::to_string(key) + " 0"));
                    }
                    onset += length;
                }
            }
        }
        for (int m = 0; clicks && m < MinuetScore::kMeasures; ++m)
            for (int beat = 0; beat < 3; ++beat) {
                const int32_t time =
                    int32_t(std::lround(measureStarts[size_t(m)] + beat * quarters[size_t(m)]));
                const std::string key = beat == 0 ? "61" : "60";
                lines.push_back(Stamped(time, "note -1 10 " + key + " 64"));
                lines.push_back(Stamped(time + 8, "note -1 10 " + key + " 0"));
            }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    static std::vector<std::string> Notes(const std::vector<TimedMessage>& messages) {
        std::vector<TimedMessage> notes;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(notes),
                     [](const TimedMessage& m) { return m.text.rfind("note", 0) == 0; });
        std::vector<std::string> lines = Stamped(notes);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The time of the first note-on of a measure (0 to 31).
    static int32_t FirstStrikeAfter(const std::vector<TimedMessage>& messages, int32_t from) {
        for (const TimedMessage& message : messages)
            if (message.time >= from && message.text.rfind("note", 0) == 0 &&
                message.text.substr(message.text.size() - 2) != " 0")
                return message.time;
        return -1;
    }
};

TEST_F(PlayerTest, EveryNoteSoundsAtItsPlaceInTheScore) {
    // The left hand plays a bass on channel 2; the right hand keeps the synthesiser's piano.
    InStep([&] {
        Staff(1)->SetProgram(33, 1);
        Staff(1)->SetChannel(2, 1);
    });
    RecordingPort port;
    Play(port, 40 * kMinuetMeasure);
    ASSERT_TRUE(player->Finished());
    // Every channel that the notes use starts with its instrument and full
    // volume: a voice without a program gets the set's first instrument, not
    // whatever the channel kept from before.
    ASSERT_GE(port.messages.size(), 4u);
    const std::vector<std::string> start = {"0 program -1 1 1", "0 volume -1 1 127", "0 program -1 2 33",
                                            "0 volume -1 2 127"};
    EXPECT_EQ(Stamped(std::vector<TimedMessage>(port.messages.begin(), port.messages.begin() + 4)), start);
    EXPECT_EQ(Notes(port.messages), ReadMinuet());
    EXPECT_EQ(Notes(port.messages).size() + start.size(), port.messages.size());
    // The music ends with the last release of the 32nd measure.
    EXPECT_EQ(port.messages.back().time, kStart + MinuetScore::kMeasures * kMinuetMeasure);
}

// The player readies the note path of every channel it starts, once each,
// before the music: the synthesiser's first chord then comes on time.
TEST_F(PlayerTest, ThePreparationReadiesTheNotePathOfEveryChannelItStarts) {
    InStep([&] { Staff(1)->SetChannel(2, 1); });
    struct WarmingPort : RecordingPort {
        void WarmUp(int16_t device, uint8_t channel) override {
            messages.push_back({now, "warm " + std::to_string(device) + " " + std::to_string(channel)});
        }
    } port;
    player = std::make_unique<ZunaPlay>();
    player->Prepare(document, &port, nullptr, ZunaPlay::kResolution);
    std::vector<std::string> warmed;
    for (const TimedMessage& message : port.messages)
        if (message.text.rfind("warm", 0) == 0) warmed.push_back(message.text);
    EXPECT_EQ(warmed, (std::vector<std::string>{"warm -1 1", "warm -1 2"}));
}

TEST_F(PlayerTest, AReleaseComesBeforeTheNextStrikeOfItsKey) {
    RecordingPort port;
    Play(port, 40 * kMinuetMeasure);
    std::map<std::string, size_t> lastStrike; // "time key" -> index
    for (size_t i = 0; i < port.messages.size(); ++i) {
        const std::string& text = port.messages[i].text;
        if (text.rfind("note", 0) != 0) continue;
        const std::string key = std::to_string(port.messages[i].time) + text.substr(0, text.rfind(' '));
        if (text.substr(text.size() - 2) == " 0")
            EXPECT_EQ(lastStrike.count(key), 0u) << "released after its strike at " << key;
        else
            lastStrike[key] = i;
    }
}

struct TempoCase {
    int measure; // 0-based
    int16_t beat;
    int16_t bpm;
    int32_t thirdMeasure; // time of the first strike of measure 3
};

class PlayerTempoTest : public PlayerTest, public ::testing::WithParamInterface<TempoCase> {};

TEST_P(PlayerTempoTest, ATempoChangeCountsFromItsBeat) {
    const TempoCase& c = GetParam();
    InStep([&] {
        MeasureTimeElementRel::AcquireTempo(Measures()[size_t(c.measure)], c.beat, 0)->SetTempo(c.bpm);
    });
    RecordingPort port;
    Play(port, 3 * kMinuetMeasure * 4);
    EXPECT_EQ(FirstStrikeAfter(port.messages, c.thirdMeasure - 10), c.thirdMeasure);
}

INSTANTIATE_TEST_SUITE_P(
    Tempos, PlayerTempoTest,
    ::testing::Values(
        // 120 from measure 2: it lasts half as long.
        TempoCase{1, 1, 120, kStart + kMinuetMeasure + kMinuetMeasure / 2},
        // 120 from beat 3 of measure 1: two beats at 60, one at 120.
        TempoCase{0, 3, 120, kStart + 2 * kPlayerTestQuarter + kPlayerTestQuarter / 2 + kMinuetMeasure / 2},
        // 30 from the start: twice as long.
        TempoCase{0, 1, 30, kStart + 4 * kMinuetMeasure},
        // A tempo of 0 plays at 60.
        TempoCase{0, 1, 0, kStart + 2 * kMinuetMeasure}));

// Every note and every click falls in the clock unit nearest the time that
// the score gives it, at tempos whose beats are no whole number of units, to
// the end of the piece: no measure's start drifts from the score's time.
class PlayerDriftTest : public PlayerTest, public ::testing::WithParamInterface<std::map<int, int>> {};

TEST_P(PlayerDriftTest, NotesAndClicksKeepTheScoresTimeToTheEnd) {
    InStep([&] {
        for (const auto& [measure, bpm] : GetParam())
            MeasureTimeElementRel::AcquireTempo(Measures()[size_t(measure)], 1, 0)->SetTempo(int16_t(bpm));
    });
    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-1);
    SetPrefCountInMeasures(0);
    RecordingPort port;
    Play(port, 60 * kMinuetMeasure);
    ASSERT_TRUE(player->Finished());
    EXPECT_EQ(Notes(port.messages), ReadMinuet(GetParam(), true));
}

INSTANTIATE_TEST_SUITE_P(Tempos, PlayerDriftTest,
                         ::testing::Values(std::map<int, int>{{0, 60}}, std::map<int, int>{{0, 88}},
                                           std::map<int, int>{{0, 132}},
                                           std::map<int, int>{{0, 97}, {8, 113}, {22, 71}}));

TEST_F(PlayerTest, TheMetronomeCountsInAMeasureAndClicksEveryBeat) {
    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-1);
    SetPrefCountInMeasures(1);
    RecordingPort port;
    Play(port, 900);
    std::vector<std::string> clicks;
    for (const TimedMessage& message : port.messages)
        if (message.text.rfind("note -1 10 ", 0) == 0) clicks.push_back(Stamped(message.time, message.text));
    // The measure click, then two beat clicks, each lasting 8 units, then the music's first downbeat.
    const std::vector<std::string> expected = {
        "120 note -1 10 61 64", "128 note -1 10 61 0", "360 note -1 10 60 64", "368 note -1 10 60 0",
        "600 note -1 10 60 64", "608 note -1 10 60 0", "840 note -1 10 61 64", "848 note -1 10 61 0"};
    EXPECT_EQ(clicks, expected);
    EXPECT_EQ(FirstStrikeAfter(port.messages, 0), 120) << "the first click";
    // The music starts a measure later than without the count-in.
    std::vector<TimedMessage> music;
    std::copy_if(port.messages.begin(), port.messages.end(), std::back_inserter(music),
                 [](const TimedMessage& m) { return m.text.rfind("note -1 10 ", 0) != 0; });
    EXPECT_EQ(FirstStrikeAfter(music, 0), kStart + kMinuetMeasure);
}

// The transport bar's metronome switch, turned while the music plays, takes
// effect from the next click: the clock thread reads the player's own switch.
TEST_F(PlayerTest, TheMetronomeSwitchedWhilePlayingClicksFromTheNextBeat) {
    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-1);
    SetPrefCountInMeasures(0);
    const int32_t off = kStart + 2 * kMinuetMeasure;
    const int32_t on = kStart + 4 * kMinuetMeasure;
    RecordingPort port;
    Play(port, kStart + 6 * kMinuetMeasure, [&](int32_t time) {
        port.now = time;
        if (time == off) ZunaPlay::SwitchMetronome(false);
        if (time == on) ZunaPlay::SwitchMetronome(true);
    });
    std::vector<int32_t> clicks;
    for (const TimedMessage& message : port.messages)
        if (message.text.rfind("note -1 10 ", 0) == 0 && message.text.substr(message.text.rfind(' ')) != " 0")
            clicks.push_back(message.time);
    const auto within = [&](int32_t from, int32_t to) {
        return std::count_if(clicks.begin(), clicks.end(), [&](int32_t t) { return t >= from && t < to; });
    };
    EXPECT_EQ(within(kStart, off), 6) << "two measures of three beats";
    EXPECT_EQ(within(off, on), 0) << "switched off";
    EXPECT_EQ(within(on, on + 2 * kMinuetMeasure), 6) << "switched on again";
    EXPECT_EQ(GetPrefMetronomeOn(), 1) << "the setting keeps the switch";
}

TEST_F(PlayerTest, TheCursorFollowsTheBeatsFromTheStartMeasure) {
    const std::vector<Measure*> measures = Measures();
    RecordingPort port;
    std::vector<std::string> moves;
    PlayPosition::TakeMoved();
    Play(
        port, kStart + 2 * kMinuetMeasure,
        [&](int32_t time) {
            port.now = time;
            if (!PlayPosition::TakeMoved()) return;
            const auto at = std::find(measures.begin(), measures.end(), PlayPosition::GetMeasure());
            moves.push_back(std::to_string(time - 1) + " m" + std::to_string(at - measures.begin() + 1) +
                            " b" + std::to_string(PlayPosition::GetBeatIndex()));
        },
        measures[4]);
    // Played from measure 5: its first note comes after the lead-in.
    EXPECT_EQ(FirstStrikeAfter(port.messages, 0), kStart);
    const std::vector<std::string> expected = {"0 m5 b0",   "120 m5 b0",  "360 m5 b1", "600 m5 b2",
                                               "840 m6 b0", "1080 m6 b1", "1320 m6 b2"};
    EXPECT_EQ(moves, expected);
}

namespace {

// The sound's roughness over a span of frames: the mean absolute difference
// of neighbouring left samples, which a struck note raises at once.
double Roughness(const WavSound& wav, size_t from, size_t to) {
    double sum = 0.0;
    to = std::min(to, wav.Frames());
    for (size_t frame = std::max<size_t>(from, 1); frame < to; ++frame)
        sum += std::abs(wav.Left(frame) - wav.Left(frame - 1));
    return to > from ? sum / double(to - from) : 0.0;
}

} // namespace

// The minuet through the built-in synthesiser, rendered in step with the
// clock into a WAV file kept as an artifact: it lasts as long as the score
// (with a second of release), it is not silent, the first sound comes after
// the lead-in, and the sound roughens where the score puts its strikes.
TEST_F(PlayerTest, TheSynthesiserSoundsTheMinuetWhereTheScorePutsItsNotes) {
    ASSERT_FALSE(SynthOutput::SoundFontPath().empty()) << "no General MIDI SoundFont installed";
    constexpr int kRate = 24000;
    constexpr int kFramesPerUnit = kRate / kPlayerTestQuarter; // one block per clock unit
    constexpr int32_t kTail = kPlayerTestQuarter;
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    const QString path = QStringLiteral(ZUNA_TEST_ARTIFACTS "/minuet-synth.wav");
    QFile::remove(path);
    {
        std::unique_ptr<SynthOutput> synth = SynthOutput::ToFile(path.toStdString(), kRate, kFramesPerUnit);
        ASSERT_TRUE(synth->Audible());
        WinMidiPort port(*synth);
        int32_t rendered = 0;
        Play(port, 40 * kMinuetMeasure, [&](int32_t) { rendered += synth->RenderBlock() ? 1 : 0; });
        for (int32_t i = 0; i < kTail; ++i)
            rendered += synth->RenderBlock() ? 1 : 0;
        EXPECT_EQ(rendered, kStart + MinuetScore::kMeasures * kMinuetMeasure + kTail);
    }
    const WavSound wav = ReadWav(path);
    ASSERT_EQ(wav.rate, kRate);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.Frames(),
              size_t(kStart + MinuetScore::kMeasures * kMinuetMeasure + kTail) * kFramesPerUnit);
    // Silence until the lead-in is over, sound right after it.
    size_t first = 0;
    while (first < wav.Frames() && std::abs(wav.Left(first)) < 64)
        ++first;
    EXPECT_NEAR(double(first) / kRate, double(kStart) / kPlayerTestQuarter, 0.01);
    // Every distinct strike of the score roughens the sound in the 20 ms after
    // it, against the 20 ms that end 5 ms before it.
    std::vector<int32_t> strikes;
    for (const std::string& line : ReadMinuet())
        if (line.substr(line.size() - 2) != " 0") strikes.push_back(std::stoi(line));
    std::sort(strikes.begin(), strikes.end());
    strikes.erase(std::unique(strikes.begin(), strikes.end()), strikes.end());
    const size_t ms = kRate / 1000;
    int heard = 0;
    for (int32_t strike : strikes) {
        const size_t at = size_t(strike) * kFramesPerUnit;
        if (Roughness(wav, at, at + 20 * ms) > 1.2 * Roughness(wav, at - 25 * ms, at - 5 * ms)) ++heard;
    }
    EXPECT_GE(heard * 100, int(strikes.size()) * 95) << heard << " of " << strikes.size() << " strikes heard";
}
