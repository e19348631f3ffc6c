// Bursts of keyboard messages in step entry, through the started program: a
// wide chord pressed and let go at once reaches the score whole, and when
// even the input queue overflows, no key stays held by a lost key-up: entry
// goes on, and the status bar says that notes were lost.
#include "RecordingShell.h"

#include "midi/RecordCapture.h"
#include "midi/WrittenVoice.h"
#include "model/notes/Chords.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/StringTable.h"
#include "resources/StringIds.h"

#include <QStatusBar>

#include <array>
#include <regex>
#include <string>

namespace {

using namespace recording_shell;
using Message = std::array<uint8_t, 3>;

constexpr uint8_t kSecondChannel = 1; // the status's channel bits: channel 2
constexpr uint8_t kWideChordLowest = 48;
constexpr int kWideChordKeys = 15;
constexpr uint8_t kLoneKey = 67;
constexpr uint8_t kNextKey = 72;

class RecordingBurstTest : public RecordingShell {
protected:
    // Step entry of quarters from the first beat of the minuet's first measure.
    void StartStepEntry() {
        ASSERT_TRUE(OpenArmedCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
        TypeRange(1, 1, 4, 3);
        SetPrefStepRecording(kStepMode);
        PressRecord();
        ASSERT_TRUE(RecordCommands::Running());
        Type('3');
    }
    // The messages written into the keyboard's pipe at once, as a burst
    // reaches the input thread; no idle pass takes any meanwhile.
    bool Burst(const std::vector<Message>& burst) {
        std::vector<uint8_t> bytes;
        for (const Message& message : burst)
            bytes.insert(bytes.end(), message.begin(), message.end());
        return write(keyboard, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // The number of keys of each chord written in the recorded staff's first
    // measure, in the voice's order (rests left out).
    std::vector<int> ChordSizes() {
        std::vector<int> sizes;
        Measure* first = DocumentMeasures(document).front();
        DocStaff* armed = Children<DocumentDocStaffRel>(document).Next();
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(first, armed);
        if (!cell) return sizes;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                    int keys = 0;
                    for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                        (void)note;
                        ++keys;
                    }
                    if (keys > 0) sizes.push_back(keys);
                }
        return sizes;
    }
    bool IdleUntilChords(const std::vector<int>& sizes) {
        return IdleUntil([&] { return ChordSizes() == sizes; }, kMessageBound);
    }
    QString StatusText() const { return frame->statusBar()->currentMessage(); }
    // The status bar says that keyboard messages were lost: at the idle pass
    // after the loss, for a while.
    bool IdleUntilTheLossIsSaid() {
        return IdleUntil([&] { return StatusText() == ui::StringTable::Load(kStrMidiInputDropped); },
                         kMessageBound);
    }
    // Every message the queue kept taken: step entry takes one an idle pass.
    bool IdleUntilTheQueueIsDrained() {
        return IdleUntil([] { return WinMidiPort::Instance()->IsInputEmpty(); }, kMessageBound);
    }
    // A key held while another instrument floods the input with more
    // messages than the queue holds; the key-up is dropped with the flood's end.
    // In real time the key-down is taken first and the key held for a while
    // before the flood, as a player holds it: a key let go a few
    // milliseconds after it was struck would be written by the rules for
    // notes too short to be meant.
    void FloodWhileAKeyIsHeld() {
        const Message keyDown = {kNoteOn, kLoneKey, kVelocity};
        std::vector<Message> burst;
        if (GetPrefStepRecording() == kStepMode) {
            burst.push_back(keyDown);
        } else {
            ASSERT_TRUE(Send(kNoteOn, kLoneKey)) << "the key-down taken before the flood";
            HoldKeys();
        }
        const int flood = WinMidiPort::kQueueSize;
        for (int i = 0; i < flood / 2; ++i) {
            burst.push_back({uint8_t(kNoteOn | kSecondChannel), kWideChordLowest, kVelocity});
            burst.push_back({uint8_t(kNoteOff | kSecondChannel), kWideChordLowest, 0});
        }
        burst.push_back({kNoteOff, kLoneKey, 0});
        ASSERT_TRUE(Burst(burst));
        // Every message has reached the queue or been dropped before any idle pass.
        const int32_t dropped = int32_t(burst.size()) - (WinMidiPort::kQueueSize - 1);
        const auto limit = std::chrono::steady_clock::now() + kMessageBound;
        while (WinMidiPort::Instance()->DroppedInput() < dropped && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(WinMidiPort::Instance()->DroppedInput(), dropped);
    }
};

} // namespace

// Fifteen keys pressed and let go at once: thirty messages reach the queue
// before an idle pass takes one, and the chord is written whole; the next key
// is a note of its own.
TEST_F(RecordingBurstTest, AWideChordPressedAndLetGoAtOnceIsWrittenWhole) {
    StartStepEntry();
    std::vector<Message> chord;
    for (int i = 0; i < kWideChordKeys; ++i)
        chord.push_back({kNoteOn, uint8_t(kWideChordLowest + 2 * i), kVelocity});
    for (int i = 0; i < kWideChordKeys; ++i)
        chord.push_back({kNoteOff, uint8_t(kWideChordLowest + 2 * i), 0});
    ASSERT_TRUE(Burst(chord));
    EXPECT_TRUE(IdleUntilChords({kWideChordKeys})) << "the chord, written whole";
    ASSERT_TRUE(Play({kLoneKey}));
    EXPECT_EQ(ChordSizes(), (std::vector<int>{kWideChordKeys, 1})) << "the next key, a note of its own";
    EXPECT_EQ(WinMidiPort::Instance()->DroppedInput(), 0);
    EXPECT_NE(StatusText(), ui::StringTable::Load(kStrMidiInputDropped));
    End(Ending::Stop);
    EXPECT_EQ(Fault(), nullptr);
}

// A key held while another instrument floods the input with more messages
// than the queue holds: the key-up is dropped with the flood's end. The key
// is let go all the same, its note is written, the status bar says that
// notes were lost, and the next key is a note of its own.
TEST_F(RecordingBurstTest, AKeyUpLostInAFullQueueLeavesNoKeyHeldAndIsSaid) {
    StartStepEntry();
    // Entry takes channel 1 from the first message; the flood on channel 2
    // fills the queue without writing anything.
    FloodWhileAKeyIsHeld();

    ASSERT_FALSE(ui::StringTable::Load(kStrMidiInputDropped).isEmpty());
    EXPECT_TRUE(IdleUntilTheLossIsSaid()) << StatusText().toStdString();
    ASSERT_TRUE(IdleUntilTheQueueIsDrained());
    EXPECT_TRUE(IdleUntilChords({1})) << "the held key, let go and written";
    ASSERT_TRUE(Play({kNextKey}));
    EXPECT_EQ(ChordSizes(), (std::vector<int>{1, 1})) << "the next key, a note of its own";
    End(Ending::Stop);
    EXPECT_EQ(Fault(), nullptr);
}

// The same flood in a real-time recording: the key whose key-up was lost
// ends where the flood ended, not at the end of the recording, and the next
// key played is a note of its own after it.
TEST_F(RecordingBurstTest, InRealTimeAKeyUpLostInAFullQueueEndsTheNoteWhereTheFloodEnded) {
    ASSERT_TRUE(OpenArmedCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    TypeRange(1, 1, 4, 3);
    SetPrefStepRecording(kRealTimeMode);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    ASSERT_TRUE(IdleUntilCapturing());
    FloodWhileAKeyIsHeld();
    ASSERT_TRUE(IdleUntilTheQueueIsDrained());
    HoldKeys();
    ASSERT_TRUE(Play({kNextKey}));
    std::string written;
    End(Ending::Stop, [&] { written = WrittenVoice(document, ArmedStaff(0)); });
    const std::size_t lone = written.find(std::to_string(kLoneKey) + "/");
    const std::size_t next = written.find(std::to_string(kNextKey) + "/");
    ASSERT_NE(next, std::string::npos) << written;
    EXPECT_TRUE(lone == std::string::npos || lone < next) << written;
    // Before the mend the key sounded on to the stop: "67/2.~ | 67+72/16~ ...".
    EXPECT_EQ(written.find(std::to_string(kLoneKey) + "+" + std::to_string(kNextKey)), std::string::npos)
        << "the lost key-up's note does not sound on under the next one: " << written;
    // Nor is it tied on into the next key's time. However long the flood held
    // it on a slow machine, its value may take a tie within its measure or
    // across a bar line ("67/4~ 67/32"); its last piece before the next key
    // ends untied.
    const std::string beforeNext = written.substr(0, next);
    const std::regex piece("(^| )" + std::to_string(kLoneKey) + "/[^ ]*");
    std::string last;
    for (auto found = std::sregex_iterator(beforeNext.begin(), beforeNext.end(), piece);
         found != std::sregex_iterator(); ++found)
        last = found->str();
    EXPECT_EQ(last.find('~'), std::string::npos) << "nor is it tied on: " << written;
}

namespace {

// A performance played in real time, each message at its time from the start
// of the record range: a melody of four keys held a quarter of a second
// each, then a chord held twice as long.
struct Played {
    int32_t at;
    uint8_t status;
    uint8_t key;
};

std::vector<Played> MelodyThenChord() {
    constexpr int32_t kEighth = scripted::kHeldUnits;
    std::vector<Played> played;
    int32_t at = 0;
    for (uint8_t key : {67, 69, 71, 72}) {
        played.push_back({at, kNoteOn, key});
        played.push_back({at + kEighth, kNoteOff, key});
        at += kEighth;
    }
    for (uint8_t key : {60, 64, 67})
        played.push_back({at, kNoteOn, key});
    for (uint8_t key : {60, 64, 67})
        played.push_back({at + 2 * kEighth, kNoteOff, key});
    return played;
}

class RecordedAtItsStampsTest : public RecordingBurstTest {
protected:
    // The performance recorded in real time over the minuet's first measures,
    // each message stamped with the time it was played at; with late, the
    // program's loop is held up until the performance is over, and the
    // keyboard's messages reach it all at once. What was written.
    std::string Record(bool late) {
        TypeRange(1, 1, 8, 3);
        SetPrefStepRecording(kRealTimeMode);
        PressRecord();
        EXPECT_TRUE(RecordCommands::Running());
        if (!IdleUntilCapturing()) return "no capture";
        const int32_t start = RecordCapture::StartTime();
        const std::vector<Played> performance = MelodyThenChord();
        if (late) {
            // No idle pass runs while the keys are played.
            const int32_t over = start + performance.back().at + scripted::kHeldUnits;
            while (MonotonicTime::Units() < over)
                std::this_thread::sleep_for(scripted::kIdlePause);
            std::vector<uint8_t> burst;
            for (const Played& p : performance) {
                const std::vector<uint8_t> bytes = scripted::MessageBytes(
                    p.status, p.key, p.status == kNoteOn ? kVelocity : 0, start + p.at);
                burst.insert(burst.end(), bytes.begin(), bytes.end());
            }
            EXPECT_EQ(write(keyboard, burst.data(), burst.size()), ssize_t(burst.size()));
            EXPECT_TRUE(IdleUntil(
                [&] {
                    int unread = 0;
                    ioctl(keyboard, FIONREAD, &unread);
                    return unread == 0 && WinMidiPort::Instance()->IsInputEmpty();
                },
                kMessageBound));
        } else {
            for (const Played& p : performance) {
                scripted::IdleUntilTime(*app, start + p.at);
                EXPECT_TRUE(scripted::Send(*app, keyboard, p.status, p.key,
                                           p.status == kNoteOn ? kVelocity : 0, start + p.at));
            }
        }
        std::string written;
        End(Ending::Stop, [&] { written = WrittenVoice(document, ArmedStaff(0)); });
        return written;
    }
};

} // namespace

// A loaded machine gets round to the keyboard's messages late: the notes are
// written where they were played, as the keyboard's port stamped them, not
// where the program's loop took them. Before, the messages were timed as the
// input read them, and a burst read late wrote every note at once.
TEST_F(RecordedAtItsStampsTest, APerformanceReadLateWritesTheNotesOfOneReadOnTime) {
    ASSERT_TRUE(OpenArmedCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    const std::string onTime = Record(false);
    for (const char* key : {"67/", "69/", "71/", "72/", "60+64+67/"})
        EXPECT_NE(onTime.find(key), std::string::npos) << key << " in " << onTime;
    EXPECT_EQ(Record(true), onTime);
    EXPECT_EQ(Fault(), nullptr);
}
