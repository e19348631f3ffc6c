// The mixer on the example minuet: what it changes reaches a playing port at
// once, solo and mute decide which staves sound, every change is one undoable
// step of the document, and its values stay within their bounds.
#include "MinuetPlayback.h"

#include "edit/structure/StaffAddition.h"
#include "midi/DMixer.h"
#include "midi/MidiDevices.h"
#include "midi/Mixer.h"
#include "midi/MixerLiveOutput.h"
#include "midi/TaskPlay.h"
#include "model/notes/Tempo.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/staves/DocStaff.h"
#include "store/NewMemoryPool.h"
#include "support/HangBound.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

namespace {

constexpr int32_t kMixerQuarter = 240;
constexpr int32_t kMixerMeasure = 3 * kMixerQuarter;
constexpr int32_t kMixerChange = 120 + 8 * kMixerMeasure; // the start of measure 9

// A recording port that also hears pans.
class PanRecordingPort : public RecordingPort {
public:
    void SetPan(int16_t device, uint8_t channel, int16_t pan) override {
        messages.push_back({now, "pan " + std::to_string(device) + " " + std::to_string(channel) + " " +
                                     std::to_string(pan)});
    }
};

// The strikes (non-zero velocities) of a channel in a time span.
std::vector<int> Strikes(const std::vector<TimedMessage>& messages, int channel, int32_t from, int32_t to) {
    std::vector<int> velocities;
    const std::string prefix = "note -1 " + std::to_string(channel) + " ";
    for (const TimedMessage& message : messages) {
        if (message.time < from || message.time >= to || message.text.rfind(prefix, 0) != 0) continue;
        const int velocity = std::stoi(message.text.substr(message.text.rfind(' ') + 1));
        if (velocity > 0) velocities.push_back(velocity);
    }
    return velocities;
}

// A port that says whether each message came while the clock ticked.
class TickWatchingPort : public PanRecordingPort {
public:
    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override {
        Watch();
        PanRecordingPort::SendNote(device, channel, key, velocity);
    }
    void SetProgram(int16_t device, uint8_t channel, uint8_t program) override {
        Watch();
        PanRecordingPort::SetProgram(device, channel, program);
    }
    void SetPan(int16_t device, uint8_t channel, int16_t pan) override {
        Watch();
        PanRecordingPort::SetPan(device, channel, pan);
    }
    void Reset() override {
        Watch();
        PanRecordingPort::Reset();
    }
    bool ticking = true;
    int outsideTicks = 0;

private:
    void Watch() { outsideTicks += ticking ? 0 : 1; }
};

// The notes that sound on a port fed from several threads: a strike adds its
// key, a release or a silence of the port takes it away.
struct SoundingNotes {
    std::mutex lock;
    std::set<std::tuple<int16_t, uint8_t, uint8_t>> sounding;
    int strikes = 0;
    int resets = 0;
};

class SoundingPort : public SoundPort {
public:
    explicit SoundingPort(std::shared_ptr<SoundingNotes> notes) : _notes(std::move(notes)) {}
    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override {
        std::lock_guard<std::mutex> guard(_notes->lock);
        if (velocity == 0) {
            _notes->sounding.erase({device, channel, key});
        } else {
            _notes->sounding.insert({device, channel, key});
            ++_notes->strikes;
        }
    }
    void Reset() override {
        std::lock_guard<std::mutex> guard(_notes->lock);
        _notes->sounding.clear();
        ++_notes->resets;
    }

private:
    std::shared_ptr<SoundingNotes> _notes;
};

} // namespace

class MixerTest : public MinuetPlayback {
protected:
    void SetUp() override {
        MinuetPlayback::SetUp();
        MidiDevices::SetSequencerNames({"Sortie A: port 0", "Un synthétiseur au nom bien trop long"}, {});
        MixerLiveOutput::SetTarget([this] { return playing ? &port : nullptr; });
        // The piano's left hand on channel 2, so that the port's messages tell
        // the hands apart, and an empty staff below the piano.
        InStep([&] {
            Staff(1)->SetChannel(2, 1);
            ASSERT_TRUE(AddStaves(window->GetPort(), document, {SingleStaffRequest()}));
        });
        Mixer::Open(window.get());
        mixer = Mixer::Dialog();
        ASSERT_NE(mixer, nullptr);
        ASSERT_EQ(mixer->RowCount(), 2);
        ASSERT_EQ(mixer->Row(0)->Records().size(), 2u) << "the piano's two staves are one row";
    }
    void TearDown() override {
        Mixer::Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MixerLiveOutput::SetTarget({});
        MidiDevices::ResetSequencerNames();
        MinuetPlayback::TearDown();
    }
    DocStaff* Staff(int index) {
        int i = 0;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
            if (i++ == index) return staff;
        return nullptr;
    }
    // Plays the minuet; at the start of measure 9 the change runs, as a user's click would.
    template <class Change> void PlayChanging(Change change) {
        playing = true;
        Play(port, 40 * kMixerMeasure, [&](int32_t time) {
            port.now = time;
            if (time == kMixerChange) change();
        });
        playing = false;
    }

    PanRecordingPort port;
    bool playing = false;
    DMixer* mixer = nullptr;
};

TEST_F(MixerTest, ChangesDuringPlaybackReachThePortAtOnce) {
    PlayChanging([&] {
        mixer->Row(0)->_volume->setValue(64);
        mixer->Row(0)->_pan->setValue(-7);
        mixer->SetTimbreName("Violin");
        mixer->SetInstrument(41, 1, 0);
    });
    const auto at = [&](const std::string& text) {
        return std::count_if(port.messages.begin(), port.messages.end(),
                             [&](const TimedMessage& m) { return m.time == kMixerChange && m.text == text; });
    };
    EXPECT_EQ(at("pan -1 1 0"), 1);
    EXPECT_EQ(at("program -1 1 41"), 1);
    // The piano's left hand (channel 2) takes the new instrument and pan too.
    EXPECT_EQ(at("pan -1 2 0"), 1);
    EXPECT_EQ(at("program -1 2 41"), 1);
    // The left hand's notes play as the marks between the hands say, "mf"
    // in the first measures: full volume before, half after.
    const int mezzoForte = ExampleMinuetVelocity(document, MinuetScore::kBass, 8);
    const std::vector<int> before = Strikes(port.messages, 2, 0, kMixerChange);
    const std::vector<int> after = Strikes(port.messages, 2, kMixerChange, INT32_MAX);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(std::all_of(before.begin(), before.end(), [&](int v) { return v == mezzoForte; }));
    EXPECT_EQ(after.front(), mezzoForte * 64 / 127) << "measure 9, still mf";
    // The right hand plays measure 9 "mf" too.
    const std::vector<int> right = Strikes(port.messages, 1, kMixerChange, INT32_MAX);
    ASSERT_FALSE(right.empty());
    EXPECT_EQ(mezzoForte, ExampleMinuetVelocity(document, MinuetScore::kTreble, 8));
    EXPECT_EQ(right.front(), mezzoForte * 64 / 127) << "both staves of the piano change alike";
    EXPECT_EQ(Staff(1)->GetVolume(1), 64);
    EXPECT_EQ(Staff(0)->GetProgram(1), 41);
    EXPECT_STREQ(Staff(0)->GetTimbreName(1), "Violin");
    EXPECT_EQ(mixer->Row(0)->_instrument->text(), QStringLiteral("Violin"));
}

TEST_F(MixerTest, MutingAndSoloDecideWhichStavesSound) {
    struct Case {
        const char* name;
        std::function<void(DMixer&)> change;
        bool rightAfter;
        bool leftAfter;
    };
    const Case cases[] = {
        {"mute the piano", [](DMixer& m) { m.Row(0)->_on->click(); }, false, false},
        {"solo the empty staff", [](DMixer& m) { m.Row(1)->_soloBox->click(); }, false, false},
        {"solo the piano", [](DMixer& m) { m.Row(0)->_soloBox->click(); }, true, true},
        {"solo both", [](DMixer& m) { m.Row(1)->_soloBox->click(), m.Row(0)->_soloBox->click(); }, true,
         true},
    };
    for (const Case& c : cases) {
        port.messages.clear();
        PlayChanging([&] { c.change(*mixer); });
        EXPECT_NE(
            std::find_if(port.messages.begin(), port.messages.end(),
                         [](const TimedMessage& m) { return m.time == kMixerChange && m.text == "reset"; }),
            port.messages.end())
            << c.name << ": sounding notes are silenced";
        EXPECT_FALSE(Strikes(port.messages, 1, 0, kMixerChange).empty()) << c.name;
        EXPECT_EQ(!Strikes(port.messages, 1, kMixerChange + 1, INT32_MAX).empty(), c.rightAfter) << c.name;
        EXPECT_EQ(!Strikes(port.messages, 2, kMixerChange + 1, INT32_MAX).empty(), c.leftAfter) << c.name;
        // Back to both playing, no solo.
        for (int row = 0; row < 2; ++row)
            if (mixer->Row(row)->_solo) mixer->Row(row)->_soloBox->click();
        for (int row = 0; row < 2; ++row)
            if (!mixer->Row(row)->_playOn) mixer->Row(row)->_on->click();
        EXPECT_EQ(document->GetSoloFlag(), 0) << c.name;
    }
}

TEST_F(MixerTest, SoloDisablesTheOtherPlaySwitchesAndOneStaffIsArmed) {
    mixer->Row(0)->_soloBox->click();
    EXPECT_EQ(document->GetSoloFlag(), 1);
    EXPECT_TRUE(mixer->Row(0)->_on->isEnabled());
    EXPECT_FALSE(mixer->Row(1)->_on->isEnabled());
    EXPECT_EQ(Staff(2)->GetPlayOn(), 1) << "each staff keeps its own play switch";
    mixer->Row(0)->_soloBox->click();
    EXPECT_EQ(document->GetSoloFlag(), 0);
    EXPECT_TRUE(mixer->Row(1)->_on->isEnabled());
    // Arming the second staff disarms the first; arming a staff that is off switches it on.
    mixer->Row(0)->_recordBox->click();
    mixer->Row(1)->_on->click();
    mixer->Row(1)->_recordBox->click();
    EXPECT_EQ(Staff(0)->GetRecordOn(), 0);
    EXPECT_EQ(Staff(1)->GetRecordOn(), 0);
    EXPECT_EQ(Staff(2)->GetRecordOn(), 1);
    EXPECT_EQ(Staff(2)->GetPlayOn(), 1);
    EXPECT_FALSE(mixer->Row(0)->_recordBox->isChecked());
    EXPECT_TRUE(mixer->Row(1)->_on->isChecked());
}

TEST_F(MixerTest, EachChangeIsOneUndoableStepAndTheRowsFollowTheUndo) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    pool->SetModified(false);
    const int16_t otherChannel = Staff(2)->GetChannel(1);
    mixer->Row(0)->_trans->setValue(-12);
    EXPECT_EQ(Staff(0)->GetTransposition(1), -12);
    EXPECT_TRUE(pool->IsModified());
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(Staff(0)->GetTransposition(1), 0);
    EXPECT_EQ(mixer->Row(0)->_trans->value(), 0);
    EXPECT_EQ(Staff(2)->GetChannel(1), otherChannel);
}

TEST_F(MixerTest, ValuesStayWithinTheirBounds) {
    MixerRow& row = *mixer->Row(0);
    const struct {
        QSpinBox* cell;
        int typed;
        int16_t (DocStaff::*read)(int) const;
        int stored;
    } cases[] = {
        {row._volume, 200, &DocStaff::GetVolume, 127},
        {row._volume, -5, &DocStaff::GetVolume, 0},
        {row._pan, 75, &DocStaff::GetPan, 7},
        {row._pan, -75, &DocStaff::GetPan, -7},
        {row._channel, 0, &DocStaff::GetChannel, 1},
        {row._channel, 17, &DocStaff::GetChannel, 16},
        {row._trans, 30, &DocStaff::GetTransposition, 24},
    };
    for (const auto& c : cases) {
        c.cell->setValue(c.typed);
        EXPECT_EQ((Staff(0)->*c.read)(1), c.stored) << c.typed;
    }
    mixer->SetTimbreName("-");
    mixer->SetInstrument(300, 40, 0);
    EXPECT_EQ(Staff(0)->GetProgram(1), 128);
    EXPECT_EQ(Staff(0)->GetInstrumentSet(1), 1);
}

TEST_F(MixerTest, TheShownVoiceAndThePortsOfEveryProgrammedVoice) {
    // Slot 3 of the right hand gets its own program; the row shows slot 3 and back.
    mixer->Row(0)->_voice->setValue(3);
    mixer->SetTimbreName("Flute");
    mixer->SetInstrument(74, 1, 0);
    EXPECT_EQ(Staff(0)->GetProgram(3), 74);
    EXPECT_EQ(Staff(0)->GetProgram(1), 0);
    EXPECT_EQ(Staff(0)->GetActiveVoice(), 1) << "the voice that recording uses stays";
    mixer->SetPort(0, 1, false);
    EXPECT_EQ(Staff(0)->GetPort(3), 1);
    EXPECT_EQ(mixer->Row(0)->_port->text(), QStringLiteral("Un synthétiseur..."))
        << "long names are shortened";
    mixer->Row(0)->_voice->setValue(1);
    EXPECT_EQ(mixer->Row(0)->_program->text(), QStringLiteral("0"));
    // All ports: every slot with a program takes the device, the others keep theirs.
    mixer->SetPort(1, 0, true);
    EXPECT_EQ(Staff(0)->GetPort(3), 0);
    EXPECT_EQ(Staff(0)->GetPort(1), -1);
    // A port that is gone: the cell and the notice say so, the synthesiser stands in.
    MidiDevices::SetSequencerNames({}, {});
    mixer->Row(0)->_voice->setValue(3);
    mixer->RefreshRows();
    EXPECT_TRUE(mixer->Row(0)->_port->text().contains(QStringLiteral("absent")));
    EXPECT_TRUE(mixer->Notice()->text().contains(QStringLiteral("portée 1, voix 3")));
}

// The clock thread alone talks to the port during playback: a change made
// between two ticks is heard at the next tick, its silence, program and pan
// sent by the tick itself, so that none can fall between the clock thread's
// reading of a value and its note.
TEST_F(MixerTest, ChangesDuringPlaybackReachThePortOnlyFromTheClocksTick) {
    TickWatchingPort watched;
    playing = true;
    player = std::make_unique<ZunaPlay>();
    player->Prepare(document, &watched, nullptr, ZunaPlay::kResolution);
    player->Start(0);
    for (int32_t time = 1; time <= 40 * kMixerMeasure && !player->Finished(); ++time) {
        watched.now = time;
        watched.ticking = false;
        if (time == kMixerChange) {
            mixer->Row(0)->_on->click();
            mixer->Row(0)->_on->click();
            mixer->Row(0)->_trans->setValue(2);
            mixer->Row(0)->_pan->setValue(3);
            mixer->SetTimbreName("Violin");
            mixer->SetInstrument(41, 1, 0);
        }
        watched.ticking = true;
        player->Tick(time);
    }
    playing = false;
    EXPECT_EQ(watched.outsideTicks, 0);
    const auto at = [&](const std::string& text) {
        return std::count_if(watched.messages.begin(), watched.messages.end(),
                             [&](const TimedMessage& m) { return m.time == kMixerChange && m.text == text; });
    };
    EXPECT_EQ(at("reset"), 1) << "one silence for the tick's changes";
    EXPECT_EQ(at("program -1 1 41"), 1);
    EXPECT_EQ(at("program -1 2 41"), 1);
}

// While the clock thread is held up, the mixer makes more changes than the
// queue holds: none is lost. The tick after the next idle pass plays the
// latest values.
TEST_F(MixerTest, ChangesBeyondTheQueuesRoomWaitAndTheLatestReachesThePort) {
    // Each change of the piano's row is handed over for both its staves.
    constexpr int kChanges = int(MixerChangeQueue::kCapacity);
    constexpr int kLastPan = 5;
    playing = true;
    Play(port, 40 * kMixerMeasure, [&](int32_t time) {
        port.now = time;
        if (time == kMixerChange) {
            for (int i = 0; i < kChanges; ++i)
                mixer->Row(0)->_pan->setValue(i % 2 == 0 ? -3 : 3);
            mixer->Row(0)->_pan->setValue(kLastPan);
            EXPECT_FALSE(player->SendWaitingChanges()) << "the queue is full before the clock ticks";
        }
        if (time == kMixerChange + 1) MixerLiveOutput::SendWaitingChanges(); // as each idle pass does
    });
    playing = false;
    EXPECT_TRUE(player->SendWaitingChanges()) << "nothing waits any more";
    TimedMessage last{};
    for (const TimedMessage& message : port.messages)
        if (message.text.rfind("pan -1 1 ", 0) == 0) last = message;
    EXPECT_EQ(last.text, "pan -1 1 " + std::to_string(MixerLiveOutput::PanValue(kLastPan)));
    EXPECT_EQ(last.time, kMixerChange + 1) << "at the tick after the idle pass";
}

// The mixer mutes, transposes and moves the piano while the clock thread
// plays it, as fast as the main thread can: when the music has ended no note
// is left sounding (every strike had its release or a silence after it).
TEST_F(MixerTest, AStressOfChangesDuringPlaybackLeavesNoNoteHanging) {
    // A quarter of 15 units: the minuet in six seconds.
    InStep([&] { MeasureTimeElementRel::AcquireTempo(Measures().front(), 1, 0)->SetTempo(960); });
    auto notes = std::make_shared<SoundingNotes>();
    TaskPlay::SetPortMaker([notes] { return std::make_unique<SoundingPort>(notes); });
    TaskPlay& task = TaskPlay::Instance();
    task.Prepare(document, nullptr);
    task.Start(nullptr);
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    int changes = 0;
    while (!task.Finished() && std::chrono::steady_clock::now() < deadline) {
        switch (changes++ % 4) {
        case 0:
        case 1:
            mixer->Row(0)->_on->click();
            break;
        case 2:
            mixer->Row(0)->_trans->setValue(mixer->Row(0)->_trans->value() == 0 ? 5 : 0);
            break;
        default:
            mixer->Row(0)->_channel->setValue(mixer->Row(0)->_channel->value() == 1 ? 3 : 1);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const bool finished = task.Finished();
    {
        std::lock_guard<std::mutex> guard(notes->lock);
        EXPECT_TRUE(finished) << "the music ended";
        EXPECT_GT(notes->strikes, 0);
        EXPECT_GT(changes, 100);
        EXPECT_EQ(notes->sounding.size(), 0u) << "notes left hanging after " << changes << " changes";
    }
    task.Stop();
    TaskPlay::SetPortMaker({});
}

// Return in a numeric cell commits the typed value and does nothing else: no
// button of the mixer is its default, so no instrument dialog opens.
TEST_F(MixerTest, ReturnInANumberCellCommitsTheCellAndNothingElse) {
    mixer->show();
    int dialogs = 0;
    // A dialog that opened would wait for the user: close it, and count it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            modal->close();
        }
    });
    closer.start(10);
    for (int typed : {100, 90}) {
        QLineEdit* text = mixer->Row(0)->_volume->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        text->setText(QString::number(typed));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(text, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(text, &release);
        QCoreApplication::processEvents();
        EXPECT_EQ(Staff(0)->GetVolume(1), typed);
    }
    EXPECT_EQ(dialogs, 0) << "Return opened a dialog";
    EXPECT_STREQ(Staff(0)->GetTimbreName(1), "") << "nothing was renamed";
    for (QPushButton* button : mixer->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
}
