// The record command in the started shell, on the example minuet: a machine
// without a MIDI sequencer is told so once in French and nothing changes;
// step entry runs through the idle pass and is taken back by one Undo byte
// for byte; closing the window while recording ends the recording first.
#include "ShellFixture.h"

#include "app/CChildFrame.h"
#include "app/RecordCommands.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SynthOutput.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreFixture.h"

#include <QTemporaryDir>

namespace {

uint32_t KeyMessage(uint8_t status, uint8_t key, uint8_t velocity) {
    return uint32_t(status) | (uint32_t(key) << 8) | (uint32_t(velocity) << 16);
}

} // namespace

class RecordCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        synth = SynthOutput::ToFile((folder.path() + "/r.wav").toStdString(), 24000, 100);
        TaskInput::SetPortMaker([this] { return new WinMidiPort(*synth); });
        Open(true);
    }
    void TearDown() override {
        RecordCommands::EndNow();
        ShellFixture::TearDown();
        ZunaInput::SetInputOpener({});
        StepInput::SetInputOpener({});
        StepInput::SetItemSource({});
        TaskInput::SetPortMaker({});
        RecordRange::Reset();
        synth.reset();
    }
    // The MIDI input opens (or the machine has no sequencer).
    static void Open(bool opens) {
        auto opener = [opens](int, std::function<void(uint32_t)>) { return opens; };
        ZunaInput::SetInputOpener(opener);
        StepInput::SetInputOpener(opener);
    }
    Document* OpenMinuetArmed() {
        CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        if (!view) return nullptr;
        Document* document = view->WindowZuna::GetDocument();
        MemoryManager::Instance()->BeginEdit();
        Children<DocumentDocStaffRel>(document).Next()->SetRecordOn(1);
        MemoryManager::Instance()->EndEdit();
        return document;
    }

    QTemporaryDir folder;
    std::unique_ptr<SynthOutput> synth;
};

TEST_F(RecordCommandsTest, AMachineWithoutASequencerIsToldOnceAndNothingChanges) {
    Open(false);
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    for (int16_t mode : {0, 1}) {
        SetPrefStepRecording(mode);
        messages.clear();
        RecordCommands::Record();
        EXPECT_TRUE(gRecording);
        app->OnIdle(0);
        app->OnIdle(0);
        ASSERT_EQ(messages.size(), 1u) << mode;
        EXPECT_EQ(messages[0], ZunaInput::RefusalText(ZunaInput::Refusal::NoSequencer));
        EXPECT_FALSE(gRecording);
        EXPECT_FALSE(RecordCommands::Running());
        EXPECT_TRUE(ScoreFixture::SaveBytes() == before);
    }
}

TEST_F(RecordCommandsTest, StepEntryRunsInTheIdlePassAndOneUndoTakesItBack) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(1);
    StepInput::SetItemSource([] { return int16_t(7); }); // quarter notes
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    RecordCommands::Record();
    app->OnIdle(0);
    ASSERT_TRUE(RecordCommands::Running());
    EXPECT_TRUE(messages.empty());
    for (uint8_t key : {67, 71, 74})
        WinMidiPort::MidiInputCallback(KeyMessage(0x90, key, 80), false, true, 0);
    for (uint8_t key : {74, 67, 71})
        WinMidiPort::MidiInputCallback(KeyMessage(0x80, key, 0), false, true, 0);
    for (int i = 0; i < 8; ++i)
        app->OnIdle(0);
    EXPECT_TRUE(RunCommand(kCmdStop));
    app->OnIdle(0);
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_FALSE(ScoreFixture::SaveBytes() == before) << "the chord was written";
    EXPECT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(ScoreFixture::SaveBytes() == before);
}

TEST_F(RecordCommandsTest, ClosingTheWindowEndsTheRecordingFirst) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(1);
    RecordCommands::Record();
    app->OnIdle(0);
    ASSERT_TRUE(RecordCommands::Running());
    ui::ChildFrame* child = frame->ActiveChild();
    ASSERT_NE(child, nullptr);
    child->close();
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_FALSE(gRecording);
}
