// The playback set-up commands in the started shell: the mixer opens on the
// current score, also while it plays (where muting silences the port at
// the clock's next tick), keeps its place, and closes with its score window; the recording
// settings reach the registry file as soon as OK is pressed; a number typed
// past a mixer cell's range is stored as the range's end.
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/PlaybackCommands.h"
#include "app/TransportBar.h"
#include "midi/DMixer.h"
#include "midi/DSettaggiMidi.h"
#include "midi/Mixer.h"
#include "midi/MixerRow.h"
#include "midi/TaskPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/staves/DocStaff.h"
#include "resources/CommandIds.h"
#include "support/HangBound.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class ResetCountingPort : public SoundPort {
public:
    explicit ResetCountingPort(std::atomic<int>* resets) : _resets(resets) {}
    void SendNote(int16_t, uint8_t, uint8_t, uint8_t) override {}
    void Reset() override { ++*_resets; }

private:
    std::atomic<int>* _resets;
};

} // namespace

class MidiSetupCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TaskPlay::SetPortMaker([this] { return std::make_unique<ResetCountingPort>(&resets); });
    }
    void TearDown() override {
        PlaybackCommands::Stop();
        TaskPlay::SetPortMaker({});
        Mixer::Close();
        ShellFixture::TearDown();
    }
    std::atomic<int> resets{0};
};

TEST_F(MidiSetupCommandsTest, TheMixerServesTheCurrentScoreAlsoWhileItPlays) {
    EXPECT_FALSE(app->EvaluateCommand(kCmdMixer).enabled) << "no score";
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    ASSERT_TRUE(RunCommand(kCmdPlay));
    ASSERT_TRUE(TaskPlay::Instance().Active());
    ASSERT_TRUE(RunCommand(kCmdMixer));
    ASSERT_TRUE(Mixer::IsVisible());
    DMixer* mixer = Mixer::Dialog();
    ASSERT_EQ(mixer->RowCount(), 1);
    const int before = resets;
    mixer->Row(0)->_on->click();
    // The clock's thread silences the port at its next tick, about a millisecond later.
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    while (resets == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(resets, before) << "the playing port is silenced at the clock's next tick";
    ASSERT_TRUE(RunCommand(kCmdStop));
    // Recording keeps the mixer closed to changes.
    gRecording = true;
    EXPECT_FALSE(app->EvaluateCommand(kCmdMixer).enabled);
    gRecording = false;
    ASSERT_TRUE(RunCommand(kCmdBackToScore));
    EXPECT_TRUE(Mixer::IsOpen());
    EXPECT_FALSE(Mixer::IsVisible());
    // It opens where it was closed.
    mixer->move(300, 200);
    Mixer::Close();
    EXPECT_EQ(GetPrefMixerX(), 300);
    EXPECT_EQ(GetPrefMixerY(), 200);
    ASSERT_TRUE(RunCommand(kCmdMixer));
    EXPECT_EQ(Mixer::Dialog()->pos(), QPoint(300, 200));
    // Closing the score window, without keeping the mixer's changes, closes the mixer.
    ui::UserMessage::SetResponder([](const ui::UserMessage::Request&) { return ui::MessageResult::No; });
    ASSERT_TRUE(RunCommand(kCmdFileClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Mixer::IsOpen());
}

TEST_F(MidiSetupCommandsTest, RecordingSettingsReachTheRegistryFileOnOK) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    const bool ran = DriveModalDialog<DSettaggiMidi>(
        [&] { RunCommand(kCmdRecordingSetup); },
        [](DSettaggiMidi& dialog) {
            auto& page = dialog.MetronomePage();
            auto* combo = static_cast<QComboBox*>(page.Item(DSettaggiMidi_Sub_B::kChannel).Widget());
            combo->setCurrentIndex(4);
            emit combo->activated(4);
            page.SetItemText(DSettaggiMidi_Sub_B::kCountIn, QStringLiteral("2"));
            KeepDialogPicture(dialog, "recording-settings");
            dialog.ShowPage(1);
            KeepDialogPicture(dialog, "metronome-settings");
            dialog.OnOK();
        });
    ASSERT_TRUE(ran);
    SetProgramSettingsDefaults();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(GetPrefMetronomeChannel(), 5);
    EXPECT_EQ(GetPrefCountInMeasures(), 2);
}

// The transport palette's metronome button shows the switch that the
// recording settings' OK puts in force, on or off.
TEST_F(MidiSetupCommandsTest, TheTransportPalettesMetronomeShowsTheSwitchTheSettingsPutInForce) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    QToolButton* metronome = frame->Transport()->MetronomeButton();
    for (bool on : {true, false}) {
        ASSERT_NE(metronome->isChecked(), on);
        ASSERT_TRUE(DriveModalDialog<DSettaggiMidi>([&] { RunCommand(kCmdRecordingSetup); },
                                                    [](DSettaggiMidi& dialog) {
                                                        dialog.ShowPage(1);
                                                        ClickItem(dialog.MetronomePage(),
                                                                  DSettaggiMidi_Sub_B::kSwitch);
                                                        ClickItem(dialog, ui::kIdOk);
                                                    }));
        EXPECT_EQ(GetPrefMetronomeOn(), on ? 1 : 0);
        EXPECT_EQ(metronome->isChecked(), on);
    }
}

// A number typed past a cell's range becomes the end of the range as it is
// typed, and Return stores that end.
TEST_F(MidiSetupCommandsTest, ANumberTypedPastAMixerCellsRangeStoresItsEnd) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    ASSERT_TRUE(RunCommand(kCmdMixer));
    MixerRow& row = *Mixer::Dialog()->Row(0);
    DocStaff* staff = row.First();
    const struct {
        QSpinBox* cell;
        const char* typed;
        const char* shown;
        int16_t (DocStaff::*read)(int) const;
    } cases[] = {
        {row._volume, "200", "127", &DocStaff::GetVolume},
        {row._pan, "75", "7", &DocStaff::GetPan},
        {row._channel, "40", "16", &DocStaff::GetChannel},
        {row._trans, "-99", "-24", &DocStaff::GetTransposition},
    };
    for (const auto& c : cases) {
        QLineEdit* text = c.cell->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        text->setFocus();
        text->selectAll();
        for (const char key : std::string(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, key == '-' ? Qt::Key_Minus : Qt::Key_0 + (key - '0'),
                            Qt::NoModifier, QString(QChar(key)));
            QApplication::sendEvent(text, &press);
        }
        EXPECT_EQ(text->text().toStdString(), c.shown) << c.typed;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(text, &enter);
        EXPECT_EQ((staff->*c.read)(row.ShownSlot()), std::atoi(c.shown)) << c.typed;
    }
}
