// What the MIDI thru sends on while a keyboard plays into the started
// program: a key struck is echoed as a strike on the armed staff's channel,
// and a key let go as a release, whether the keyboard sends a note-off with a
// release velocity, a note-off without one or a note-on of velocity 0. A
// release echoed as a strike would sound every let-go key again and leave it
// hanging.
#include "RecordingShell.h"

#include "midi/TaskInput.h"
#include "midi/WinMidiPort.h"
#include "model/structure/staves/DocStaff.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

// One note as the port was asked to send it.
struct SentNote {
    int16_t device;
    uint8_t channel;
    uint8_t key;
    uint8_t velocity;
};

// The notes the port sends, written on the input thread, read on the main one.
class SentNotes {
public:
    void Add(const SentNote& note) {
        std::lock_guard<std::mutex> lock(_lock);
        _notes.push_back(note);
    }
    std::vector<SentNote> Of(uint8_t key) const {
        std::lock_guard<std::mutex> lock(_lock);
        std::vector<SentNote> found;
        for (const SentNote& note : _notes)
            if (note.key == key) found.push_back(note);
        return found;
    }

private:
    mutable std::mutex _lock;
    std::vector<SentNote> _notes;
};

// The recording's port, which notes every note it sends on.
class ListenedPort : public WinMidiPort {
public:
    ListenedPort(SynthOutput& synth, std::shared_ptr<SentNotes> sent)
        : WinMidiPort(synth), _sent(std::move(sent)) {}
    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override {
        _sent->Add({device, channel, key, velocity});
        WinMidiPort::SendNote(device, channel, key, velocity);
    }

private:
    std::shared_ptr<SentNotes> _sent;
};

class MidiThruTest : public RecordingShell {
protected:
    void SetUp() override {
        RecordingShell::SetUp();
        TaskInput::SetPortMaker([this] { return new ListenedPort(*synth, sent); });
    }

    std::shared_ptr<SentNotes> sent = std::make_shared<SentNotes>();
};

} // namespace

TEST_F(MidiThruTest, AKeyLetGoIsEchoedAsAReleaseHoweverTheKeyboardSaysIt) {
    ASSERT_TRUE(OpenArmedCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    DocStaff* armed = ArmedStaff(0);
    const int16_t voice = armed->GetActiveVoice();
    const auto channel = uint8_t(armed->GetChannel(voice));
    SetPrefStepRecording(recording_shell::kStepMode);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    const struct {
        const char* how;
        uint8_t key;
        uint8_t status;
        uint8_t velocity;
    } releases[] = {
        {"note-off with a release velocity", 67, 0x80, 64},
        {"note-off without one", 71, 0x80, 0},
        {"note-on of velocity 0", 74, 0x90, 0},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(r.how);
        ASSERT_TRUE(Send(recording_shell::kNoteOn, r.key, recording_shell::kVelocity));
        ASSERT_TRUE(Send(r.status, r.key, r.velocity));
        // The input thread echoes after it queues: the test waits for the echo.
        ASSERT_TRUE(IdleUntil([&] { return sent->Of(r.key).size() >= 2; }, kHangBound));
        const std::vector<SentNote> echoed = sent->Of(r.key);
        ASSERT_EQ(echoed.size(), 2u);
        EXPECT_EQ(echoed[0].device, armed->GetPort(voice));
        EXPECT_EQ(echoed[0].channel, channel);
        EXPECT_EQ(echoed[0].velocity, recording_shell::kVelocity) << "the strike";
        EXPECT_EQ(echoed[1].device, armed->GetPort(voice));
        EXPECT_EQ(echoed[1].channel, channel);
        EXPECT_EQ(echoed[1].velocity, 0) << "the release";
    }
    PressStop();
    Idle();
}
