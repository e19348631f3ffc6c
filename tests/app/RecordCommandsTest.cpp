// The record command in the started shell, on the example minuet: an input
// device that cannot be opened is told so once in French and nothing changes;
// step entry runs through the idle pass and is taken back by one Undo byte
// for byte; closing the window while recording ends the recording first.
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CChildFrame.h"
#include "app/CommandContext.h"
#include "app/RecordCommands.h"
#include "app/TransportBar.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "midi/MixerRow.h"
#include "midi/PlayCursor.h"
#include "midi/RecordCapture.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "midi/ZunaPlay.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SynthOutput.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreFixture.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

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
        return OpenArmed(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    }
    Document* OpenArmed(const QString& path) {
        CZunaWinView* view = OpenShownScore(path);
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

TEST_F(RecordCommandsTest, AnInputThatCannotBeOpenedIsToldOnceAndNothingChanges) {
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
        EXPECT_EQ(messages[0], ZunaInput::RefusalText(ZunaInput::Refusal::BadInputPort));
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

namespace {
// Idle passes until the player opens the capture (at most 20 s of the clock).
bool IdleUntilCapturing(CZunaWinApp& app) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!RecordCapture::Capturing() && std::chrono::steady_clock::now() < limit) {
        app.OnIdle(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return RecordCapture::Capturing();
}
} // namespace

TEST_F(RecordCommandsTest, ARealTimeRecordingStaysOneStepWhateverTheMixerAndTheOtherWindowsDo) {
    CZunaWinView* other = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"));
    ASSERT_NE(other, nullptr);
    ui::ChildFrame* otherFrame = frame->ActiveChild();
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    CZunaWinView* view = CommandContext::CurrentView();
    SetPrefStepRecording(0);
    SetPrefMetronomeOn(0);
    SetPrefCountInMeasures(0);
    SetPrefFollowPlayback(1);
    SetPrefMidiInChannel(1);
    Mixer::Open(view);
    ASSERT_TRUE(Mixer::IsVisible());
    const int volume = Mixer::Dialog()->Row(0)->_volume->value();
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();

    RecordCommands::Record();
    app->OnIdle(0);
    ASSERT_TRUE(RecordCommands::Running());
    EXPECT_FALSE(Mixer::IsVisible()) << "the mixer goes out of the way";
    // A change that reaches the mixer all the same is refused, shown back.
    Mixer::Dialog()->Row(0)->_volume->setValue(volume == 64 ? 65 : 64);
    EXPECT_EQ(Mixer::Dialog()->Row(0)->_volume->value(), volume);
    // Closing the other score window, or clicking in it, changes nothing.
    otherFrame->close();
    EXPECT_TRUE(RecordCommands::Running());
    EXPECT_TRUE(otherFrame->isVisible());
    PressAndRelease(other, QPointF(200, 200));

    ASSERT_TRUE(IdleUntilCapturing(*app));
    const int32_t start = RecordCapture::StartTime();
    for (const auto& [key, on, off] :
         std::vector<std::tuple<uint8_t, int32_t, int32_t>>{{67, 4, 230}, {69, 243, 470}, {71, 483, 700}}) {
        WinMidiPort::MidiInputCallback(KeyMessage(0x90, key, 80), true, false, start + on);
        WinMidiPort::MidiInputCallback(KeyMessage(0x80, key, 0), true, false, start + off);
    }
    bool cursorSeen = false;
    for (int i = 0; i < 40; ++i) {
        app->OnIdle(0);
        cursorSeen |= PlayCursor::Existing() != nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(cursorSeen) << "the recording shows the play cursor, as playback does";
    EXPECT_TRUE(RunCommand(kCmdStop));
    app->OnIdle(0);
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_EQ(PlayCursor::Existing(), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(ScoreFixture::SaveBytes() == before) << "the notes were written";
    EXPECT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(ScoreFixture::SaveBytes() == before) << "one Undo takes the whole recording back";
}

TEST_F(RecordCommandsTest, TheWrongChannelIsSaidOnceEverythingHasStopped) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(0);
    SetPrefMetronomeOn(0);
    SetPrefCountInMeasures(0);
    SetPrefMidiInChannel(1);
    bool stoppedWhenSaid = false;
    ui::UserMessage::SetResponder([&](const ui::UserMessage::Request& request) {
        messages.push_back(request.text.toStdString());
        stoppedWhenSaid = !RecordCommands::Running() && !ZunaPlay::Exists() && !gRecording;
        return ui::MessageResult::Ok;
    });
    RecordCommands::Record();
    app->OnIdle(0);
    ASSERT_TRUE(IdleUntilCapturing(*app));
    WinMidiPort::MidiInputCallback(KeyMessage(0x92, 60, 80), true, false, RecordCapture::StartTime() + 10);
    for (int i = 0; i < 4; ++i)
        app->OnIdle(0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(stoppedWhenSaid) << "the clock and the counter stop before the message";
    EXPECT_FALSE(RecordCommands::Running());
}

TEST_F(RecordCommandsTest, AMetronomeWithoutPortIsSaidWhenRecordingStarts) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(0);
    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-10);
    RecordCommands::Record();
    app->OnIdle(0);
    EXPECT_TRUE(RecordCommands::Running());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Choisissez un port MIDI pour le métronome dans le menu MIDI/Configuration enregistrement");
    RecordCommands::EndNow();
}

TEST_F(RecordCommandsTest, StepEntryAcrossAPageBreakTurnsTheWindow) {
    Document* document = OpenArmed(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun"));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = CommandContext::CurrentView();
    int16_t lastOfFirstPage = 0;
    for (Measure* measure : DocumentMeasures(document))
        if (PageSystemRel::GetPage(SystemMeasureRel::GetSystem(measure))->GetNumber() == 1)
            lastOfFirstPage = measure->GetNumber();
    ASSERT_GT(lastOfFirstPage, 0);
    // The range as the user types it in the transport bar.
    RunCommand(kCmdShowTransport);
    TransportBar* bar = frame->Transport();
    ASSERT_NE(bar, nullptr);
    const std::pair<TransportBar::Box, int> range[] = {{TransportBar::kEndMeasure, lastOfFirstPage + 1},
                                                       {TransportBar::kEndBeat, 4},
                                                       {TransportBar::kStartMeasure, lastOfFirstPage},
                                                       {TransportBar::kStartBeat, 1}};
    for (const auto& [box, value] : range) {
        bar->Edit(box)->setText(QString::number(value));
        bar->Validate(box, true);
    }
    SetPrefStepRecording(1);
    StepInput::SetItemSource([] { return int16_t(3); }); // whole notes
    RecordCommands::Record();
    app->OnIdle(0);
    ASSERT_TRUE(RecordCommands::Running());
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
    for (uint8_t key : {67, 69}) {
        WinMidiPort::MidiInputCallback(KeyMessage(0x90, key, 80), false, true, 0);
        WinMidiPort::MidiInputCallback(KeyMessage(0x80, key, 0), false, true, 0);
        for (int i = 0; i < 3; ++i)
            app->OnIdle(0);
    }
    EXPECT_EQ(view->GetPage()->GetNumber(), 2) << "the window shows the page being written";
    EXPECT_TRUE(RunCommand(kCmdStop));
    app->OnIdle(0);
    EXPECT_FALSE(RecordCommands::Running());
}
